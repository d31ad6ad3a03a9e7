#pragma once
// The label printer: printer command lines sent as one raw job, either to a CUPS queue
// or appended to a file. The setting "LabelPrinter/Printer" names the destination: a
// CUPS queue name, or a file when it holds a '/' (or starts with "file:"); empty means
// the workstation's default CUPS destination.

#include <QString>
#include <QStringList>

#include "platform/LabelPrinterError.h"

namespace labelprinter {

struct Destination {
    enum class Kind { Queue, File };
    Kind kind = Kind::Queue;
    QString name;  // queue name (empty: the default destination) or file path
};

// Reads a destination as the setting writes it.
Destination parseDestination(const QString& setting);
// The destination of the settings.
Destination destination();

// The bytes of a job: every line followed by CR LF, in the printer's single-byte code.
QByteArray jobData(const QStringList& lines);

// Sends the lines as one job to the destination of the settings. Returns only when the
// job was accepted (the queue took it, or the file was written); throws Error otherwise.
void printJob(const QStringList& lines, const QString& title);
void printJob(const Destination& to, const QStringList& lines, const QString& title);

}  // namespace labelprinter
