#pragma once
// A failure the error boxes show by its number and description: the database's, the
// spreadsheet writer's and reader's, the card reader's, the label printer's. One catch
// takes them all; ui::ShowError shows them.

#include <QString>
#include <stdexcept>

namespace platform {

class NumberedError : public std::runtime_error {
public:
    NumberedError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number), description_(description) {}
    int number() const { return number_; }
    QString description() const { return description_; }

private:
    int number_;
    QString description_;
};

// The numbers given to a failure that carries none of its own (a library's exception):
// the spreadsheet windows and charts show 1004, the enquiries -1.
inline constexpr int kErrOther = 1004;
inline constexpr int kErrUnnumbered = -1;

}  // namespace platform
