#include "shell/frame/RegionalTime.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QVector>
#include <optional>

namespace shell {

namespace {

// A time format of plain numbers, separators and AM/PM, written without QLocale: asking
// the locale for every text costs more than the text, and grids write thousands.
// Anything else (quoted text, other letters, other digits) is left to QLocale.
class TimeWriter {
public:
    TimeWriter() = default;
    TimeWriter(const QLocale& loc, const QString& format) {
        if (loc.zeroDigit() != QLatin1String("0")) return;
        const bool twelve = format.contains(QLatin1Char('a'), Qt::CaseInsensitive);
        for (qsizetype i = 0; i < format.size();) {
            const QChar c = format.at(i);
            qsizetype n = 1;
            while (i + n < format.size() && format.at(i + n) == c) ++n;
            switch (c.unicode()) {
            case u'h':
            case u'H': add(c == u'h' && twelve ? Hour12 : Hour24, n, &i); continue;
            case u'm': add(Minute, n, &i); continue;
            case u's': add(Second, n, &i); continue;
            case u'A':
            case u'a': {
                const QChar p = c == u'A' ? u'P' : u'p';
                const QChar mixed = c == u'A' ? u'p' : u'P';
                if (i + 1 < format.size() && format.at(i + 1) == mixed) return;  // the locale's own case
                const qsizetype used = i + 1 < format.size() && format.at(i + 1) == p ? 2 : 1;
                pieces_.append({c == u'A' ? AmPmUpper : AmPmLower, 0, {}});
                i += used;
                continue;
            }
            default:
                if (c.isLetter() || c == u'\'') return;
                pieces_.append({Literal, 0, QString(c)});
                ++i;
                continue;
            }
        }
        am_ = loc.amText();
        pm_ = loc.pmText();
        ready_ = true;
    }
    bool ready() const { return ready_; }
    void write(QTime t, QString* out) const {
        for (const Piece& p : pieces_) {
            switch (p.kind) {
            case Literal: out->append(p.text); break;
            case Hour12: number(t.hour() % 12 == 0 ? 12 : t.hour() % 12, p.width, out); break;
            case Hour24: number(t.hour(), p.width, out); break;
            case Minute: number(t.minute(), p.width, out); break;
            case Second: number(t.second(), p.width, out); break;
            case AmPmUpper: out->append((t.hour() < 12 ? am_ : pm_).toUpper()); break;
            case AmPmLower: out->append((t.hour() < 12 ? am_ : pm_).toLower()); break;
            }
        }
    }

private:
    enum Kind { Literal, Hour12, Hour24, Minute, Second, AmPmUpper, AmPmLower };
    struct Piece {
        Kind kind;
        int width;
        QString text;
    };
    // A run of one letter: one or two of it are a number, more are two and the rest again.
    void add(Kind kind, qsizetype run, qsizetype* at) {
        const int width = run >= 2 ? 2 : 1;
        pieces_.append({kind, width, {}});
        *at += width;
    }
    static void number(int v, int width, QString* out) {
        if (v >= 10 || width == 2) out->append(QChar(u'0' + v / 10));
        out->append(QChar(u'0' + v % 10));
    }
    QVector<Piece> pieces_;
    QString am_, pm_;
    bool ready_ = false;
};

// The locale's short date and long time without its zone, worked out once per locale,
// with the dates already written (a grid's dates fall on few days).
struct RegionalFormats {
    QLocale locale;
    QString date, time;
    TimeWriter timeWriter;
    QHash<qint64, QString> dates;
    explicit RegionalFormats(const QLocale& loc) : locale(loc), date(loc.dateFormat(QLocale::ShortFormat)) {
        static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
        time = loc.timeFormat(QLocale::LongFormat);
        time.remove(zone);
        time = time.trimmed();
        timeWriter = TimeWriter(loc, time);
    }
    QString dateText(QDate d) {
        const auto found = dates.constFind(d.toJulianDay());
        if (found != dates.cend()) return found.value();
        if (dates.size() >= 4096) dates.clear();
        return dates.insert(d.toJulianDay(), locale.toString(d, date)).value();
    }
};

}  // namespace

QString RegionalDateTimeText(const QDateTime& t) {
    if (!t.isValid()) return {};
    const QLocale loc;
    thread_local std::optional<RegionalFormats> formats;
    if (!formats || formats->locale != loc) formats.emplace(loc);
    QString text = formats->dateText(t.date());
    text += QLatin1Char(' ');
    if (formats->timeWriter.ready()) formats->timeWriter.write(t.time(), &text);
    else text += loc.toString(t.time(), formats->time);
    return text;
}

QString ClientNowText() {
    const QDateTime now = QDateTime::currentDateTime();
    QString text = RegionalDateTimeText(now);
    // The column holds 30 characters; a locale with longer texts gets the plain form.
    if (text.size() > 30) text = now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return text;
}

}  // namespace shell
