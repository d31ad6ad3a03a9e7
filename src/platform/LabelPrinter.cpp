/*
 * Sends printer command lines as one raw job, either appended to a file or sent to a CUPS queue.
 * printJob takes the destination from the settings through parseDestination, builds the bytes with
 * jobData, and hands them to writeToFile or sendToQueue. Every failure is thrown as an Error
 * numbered kErrPrinter.
 */
#include "platform/LabelPrinter.h"

#include <QFile>

#include <cups/cups.h>

#include "platform/Settings.h"

namespace labelprinter {

namespace {

Error printerError(const QString& what) { return Error(kErrPrinter, what); }

void writeToFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    // Append mode: each job is added after the earlier ones in the file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        throw printerError("The label file " + path + " cannot be written: " + f.errorString());
    // A short write or a failed flush counts as a failure, so a return means every byte reached
    // the file.
    if (f.write(data) != data.size() || !f.flush())
        throw printerError("The label file " + path + " cannot be written: " + f.errorString());
}

QString cupsReason() { return QString::fromLocal8Bit(cupsLastErrorString()); }

void sendToQueue(const QString& queue, const QByteArray& data, const QString& title) {
    // The queue as CUPS knows it (the default destination when none is named).
    const QByteArray wanted = queue.toLocal8Bit();
    // An empty queue name passes nullptr, which selects the default CUPS destination.
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.isEmpty() ? nullptr : wanted.constData(), nullptr);
    if (!dest) {
        throw printerError(queue.isEmpty() ? "No default label printer is set up: " + cupsReason()
                                           : "The label printer " + queue + " cannot be found: " + cupsReason());
    }
    // The name is copied before cupsFreeDests, because dest->name is freed along with dest.
    const QByteArray name(dest->name);
    cupsFreeDests(1, dest);
    const QString shown = QString::fromLocal8Bit(name);

    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), title.toUtf8().constData(), 0, nullptr);
    if (job == 0) throw printerError("The label printer " + shown + " refused the job: " + cupsReason());
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, "label", CUPS_FORMAT_RAW, 1) !=
            HTTP_STATUS_CONTINUE ||
        cupsWriteRequestData(CUPS_HTTP_DEFAULT, data.constData(), size_t(data.size())) != HTTP_STATUS_CONTINUE) {
        // The reason is read before the cleanup calls, which may replace CUPS's last error.
        const QString reason = cupsReason();
        cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        throw printerError("The label printer " + shown + " refused the job: " + reason);
    }
    // Statuses up to IPP_STATUS_OK_CONFLICTING are the successful ones; anything above is a
    // refusal.
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) > IPP_STATUS_OK_CONFLICTING)
        throw printerError("The label printer " + shown + " refused the job: " + cupsReason());
}

}  // namespace

Destination parseDestination(const QString& setting) {
    const QString s = setting.trimmed();
    // "file:/tmp/labels" gives "/tmp/labels"; a bare "file:" gives an empty name, which printJob
    // rejects.
    if (s.startsWith(QLatin1String("file:"))) return {Destination::Kind::File, s.mid(5)};
    // CUPS queue names never hold a '/', so anything with one is a path.
    if (s.contains(QLatin1Char('/'))) return {Destination::Kind::File, s};
    return {Destination::Kind::Queue, s};
}

Destination destination() { return parseDestination(settings::value(QStringLiteral("LabelPrinter/Printer"))); }

QByteArray jobData(const QStringList& lines) {
    QByteArray out;
    for (const QString& l : lines) {
        // Each line becomes single-byte Latin-1 text, followed by CR LF.
        out += l.toLatin1();
        out += "\r\n";
    }
    return out;
}

void printJob(const QStringList& lines, const QString& title) { printJob(destination(), lines, title); }

void printJob(const Destination& to, const QStringList& lines, const QString& title) {
    const QByteArray data = jobData(lines);
    if (to.kind == Destination::Kind::File) {
        if (to.name.isEmpty()) throw printerError("No label file is named in the settings");
        writeToFile(to.name, data);
        return;
    }
    sendToQueue(to.name, data, title);
}

}  // namespace labelprinter
