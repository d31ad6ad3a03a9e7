#include <QApplication>

#include "platform/Prompt.h"
#include "platform/Schema.h"
#include "platform/Settings.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("hrms");
    QApplication::setApplicationVersion("1.1.1");
    settings::ensureFile();
    return 0;
}
