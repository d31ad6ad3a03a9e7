#include "shopfloor/common/LotSerials.h"

namespace sfcommon {

namespace {
qint64 countOf(const db::Recordset& rs) { return rs.isEmpty() ? 0 : rs.at(0, 0).toLongLong(); }
}  // namespace

qint64 countLotChips(const db::Session& s, const QString& lotNo) {
    return countOf(s.query(QStringLiteral("SELECT count(*) FROM panel_info "
                                          "WHERE panel_no IN (SELECT panel_no FROM lot_master WHERE lot_no = ?)"),
                           {lotNo}));
}

qint64 countLotChipsWithoutSerial(const db::Session& s, const QString& lotNo) {
    return countOf(s.query(QStringLiteral("SELECT count(*) FROM panel_info "
                                          "WHERE panel_no IN (SELECT panel_no FROM lot_master WHERE lot_no = ?) "
                                          "  AND sn_no IS NULL"),
                           {lotNo}));
}

qint64 countLotPanels(const db::Session& s, const QString& lotNo) {
    return countOf(s.query(QStringLiteral("SELECT count(panel_no) AS cnt FROM lot_master WHERE lot_no = ?"), {lotNo}));
}

bool IsLotSerialComplete(const db::Session& s, const QString& lotNo, int pcsPerPanel) {
    if (pcsPerPanel == 0 || lotNo.isEmpty()) return false;
    if (countLotChipsWithoutSerial(s, lotNo) != 0) return false;
    const qint64 chips = countLotChips(s, lotNo);
    if (chips == 0) return false;
    return chips == qint64(pcsPerPanel) * countLotPanels(s, lotNo);
}

}  // namespace sfcommon
