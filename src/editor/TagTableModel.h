#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <optional>

#include "PictureCell.h"

class TagDocument;

// The Field/Value table over a document's tag list: a view, which edits the list only
// through the document.
//
// Model row r shows entry r; the row after the last entry is the empty row that takes
// new entries, so there are entries + 1 rows. The "Field" / "Value" header row is the
// horizontal header; the vertical header marks rows added or changed since the load.
// Nothing is cached per entry: every cell is split and decoded when it is asked for, so
// a rebuild or a keystroke costs the rows shown plus the one entry edited.
class TagTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // A cell shows at most this many bytes of its text; the rest is elided.
    static constexpr int kShownBytes = 512;
    // A cell's text is trimmed; these give the marks for the blank bytes it hides at its
    // start and at its end (see BlankEnds), as a QString, empty while the cell shows typed
    // text, which is untrimmed.
    // SearchTextRole: what Find looks in, the text the cell shows in full: a picture's
    // summary, otherwise the cell's whole text (EditRole).
    enum Role { LeadingMarksRole = Qt::UserRole, TrailingMarksRole, SearchTextRole };

    explicit TagTableModel(TagDocument& document, QObject* parent = nullptr);

    // The document shown, to read: its changes go through the document's owner.
    const TagDocument& document() const { return document_; }
    // The picture a METADATA_BLOCK_PICTURE row holds, with a thumbnail that fits a row on
    // this screen; decoded once while the row stays.
    const PictureCell* pictureCell(int row) const;
    // A cell editor opens: what it types until the next one opens is one undoable step.
    void startCellSession();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // DisplayRole: the cell's text, bounded and with line breaks marked; EditRole: the
    // cell's whole text, line breaks kept.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // One keystroke, by the document's edit rule.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The entries of rows, one "NAME=value" line each as the table shows them, LF between.
    QString copyText(const std::vector<int>& rows) const;

    // The mark a line break shows as.
    static QString lineBreakMark();
    // text with each line break (CR LF, LF or CR) shown as the mark.
    static QString withLineBreaksMarked(QString text);

private:
    // Passes the document's changes on as the model's own signals.
    void followDocument();
    QVariant cellToolTip(int row, int column) const;

    TagDocument& document_;
    mutable QHash<int, std::optional<PictureCell>> pictures_;
};
