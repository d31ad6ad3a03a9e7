#include "support/Workstations.h"

#include "support/TestDb.h"

OtherWorkstation::OtherWorkstation(TestDb& db)
    : conn_(std::make_unique<db::Connection>(db.connectionText(), QString(), QString())) {
    conn_->open();
}

OtherWorkstation::~OtherWorkstation() = default;

std::function<void(const RecordedMessage&)> onceOn(const QString& text, std::function<void()> act) {
    auto done = std::make_shared<bool>(false);
    return [text, act = std::move(act), done](const RecordedMessage& m) {
        if (*done || !m.text.contains(text)) return;
        *done = true;
        act();
    };
}
