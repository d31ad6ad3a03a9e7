#pragma once
// The master-data windows of the shop floor: the list-and-edit shape with the
// variations these windows take (how a row is deleted, what a failed save leaves),
// the common window layout (grid, a frame of captioned inputs, the button row) and
// the shop-floor statement helpers (Oracle's meaning of '' and the database clock).

#include <QSize>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

#include "platform/Recordset.h"
#include "platform/Session.h"
#include "shell/grid/GridExport.h"
#include "shell/shapes/ListEdit.h"
#include "shopfloor/common/Codes.h"

class QGridLayout;
class QFrame;
class QLineEdit;

namespace shopfloor::masterdata {

class MasterDataScreen : public shell::ListEdit {
    Q_OBJECT
public:
    // Text of a column of the grid's selected row (RowSel); "" when none.
    QString selectedText(int col) const;

    // A use of a row's key in another table: the count statement (one '?' for the key)
    // and the texts of the in-use box.
    struct UseCheck {
        QString countSql;
        QString opening;  // "This ... cannot be removed, "
        QString plural;   // after the count when it is above 1
        QString singular;
        QString tail = QStringLiteral(" in use");
    };

protected:
    // sizeTwips: the window's size in twips (a guide; the layout may ask for more).
    MasterDataScreen(const QString& windowName, const QString& caption, QSize sizeTwips, QWidget* parent = nullptr);

    // ---- building ----
    // The grid on top (stretching), then the input frame, then the buttons.
    shell::FlexGrid* addGrid(const QString& name);
    // A captioned input in the frame: caption above, input below, in the given cell
    // of the frame's grid of inputs (line 0 is the first line of inputs).
    void addField(const QString& caption, QWidget* input, int line, int column, int span = 1);
    void addFieldUnlabelled(QWidget* input, int line, int column, int span = 1);
    // The key box and "txtDesc" (30) after it, captioned "Description" over two cells,
    // on the first line of inputs from the given column; they become the key and
    // description boxes. Returns the key box.
    QLineEdit* addKeyAndDescription(const QString& keyName, int keyLength, const QString& keyCaption, int column = 0);
    // The standard buttons, "E&xport" or "&Export" as the window spells it; no Delete
    // button when withDelete is false.
    void addStandardButtons(const QString& exportName, const QString& exportCaption, bool withDelete = true);
    // A text box that takes digits only and refuses "-" and "." (number boxes).
    QLineEdit* makeNumberBox(const QString& name, int maxLength, QWidget* parent);
    // Sizes the window to the twips it was designed at (or what its layout needs).
    void finishLayout();
    QFrame* inputFrame() const { return frame_; }
    // Cuts the grid back to its titles and adds one striped row per record; fill puts
    // the record's cells into its row.
    void fillRows(int records, const std::function<void(int record, int row)>& fill);
    // The list as ListEdit fills it, with the writers' times shown as the
    // workstation's regional date and time.
    void fillGrid(const db::Recordset& rs, int firstCol = 1);
    // A field's text for the list: the time of the last write in the regional form.
    static QString listText(const db::Recordset& rs, int record, int field);

    // ---- statements on the shop-floor side ----
    // Every statement of these windows runs on the shop-floor session.
    db::Session session() const override;
    // The writer of a row: the logged-in user.
    static QString writer();
    // Whether a row with the value exists, on the shop-floor side.
    bool exists(const QString& value, const QString& table, const QString& field) const;
    // The three writes of a code table: the insert of the trimmed key and the
    // description, the update of the description by updateKey, the delete by deleteKey
    // (none without one); the writer and the database clock go with the first two.
    void writeCode(Mode mode, const common::CodeTable& t, const QString& updateKey,
                   const std::optional<QString>& deleteKey);

    // ---- texts ----
    static QString alreadyExistText(const QString& thing, const QString& key);
    // Refusals: information box titled "Information", or a plain box (OK only, no
    // icon, the application title); then the focus, when a box is given.
    void refuseInfo(const QString& message, QWidget* focus);
    void refusePlain(const QString& message, QWidget* focus);
    // Each refuses and returns true when its check fails: an empty trimmed key (the
    // information box), a trimmed key the table holds already, a key in use.
    bool refuseEmptyKey(const QString& message, QWidget* focus);
    bool refuseDuplicateKey(const QString& table, const QString& field, const QString& thing);
    bool refuseIfInUse(const UseCheck& use, const QString& key);

    // ---- deletes with other workstations ----
    // Inside a delete's transaction, before its statement: locks the row and runs the
    // delete's checks again (stillDeletable), so that a use added on another
    // workstation since the confirmation stops the delete. A check that refuses now
    // throws Refused with its own text. table and field are the screen's own names.
    void recheckDelete(const QString& table, const QString& field, const QString& key);
    // What recheckDelete runs again: the checks of Delete (canDelete).
    virtual bool stillDeletable() { return canDelete(); }

    // ---- variations ----
    // The windows whose selection fills the boxes and whose Cancel reselects: Edit
    // needs a chosen row, a double click does nothing.
    // Delete goes through Save on the chosen row after its use checks (or is None).
    void useSelectingShape(DeleteKind del, shell::ExportChoices::EmptyGrid emptyGrid, double titleFontSize);
    // The rest of a selecting code window with an export whose Delete goes through Save
    // and whose export moves the bar every row: buttons, states, layout, first load.
    void finishGuardedCodeScreen();
    // The windows whose Edit copies the row: confirmed save, immediate delete.
    void useRowCopyingShape(bool doubleClickEdits, shell::ExportChoices::EmptyGrid emptyGrid, double titleFontSize);
    // Plain-Cancel windows reload their list after a failed save, before its error box.
    void setReloadAfterFailedSave(bool on) { reloadAfterFailedSave_ = on; }

    // ---- shape hooks ----
    void showSelectedRow() override;
    void reselect(int topRow, int rememberedRow) override;
    void beforeWriteErrorShown(Mode mode) override;
    void afterWriteFailed(Mode mode) override;

private:
    QSize sizeTwips_;
    QFrame* frame_ = nullptr;
    QGridLayout* fields_ = nullptr;
    bool reloadAfterFailedSave_ = false;
    bool reselecting_ = false;
    bool rechecking_ = false;  // refusals throw Refused instead of asking the user
};

}  // namespace shopfloor::masterdata
