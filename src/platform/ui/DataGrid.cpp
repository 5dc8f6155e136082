/*
 * A table view over a data source's Query, through a QueryTableModel, that keeps the grid's
 * current cell and the data set's current record in step both ways. syncToDataSet moves the view
 * to the record, currentChanged moves the record to the chosen row, and syncing_ stops each from
 * answering the other. A title click sorts by rewriting the query's sort order and refreshing it.
 * Column widths are fitted once, when fields are first known; text columns whose contents are cut
 * are widened once, after layout settles. The delegate reports each cell editor so the grid can
 * commit it, discard it or filter its shortcuts.
 */
#include "platform/ui/DataGrid.h"

#include <QScrollBar>

#include "platform/data/Query.h"
#include "platform/ui/DataCommand.h"

#include <QAction>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>

namespace {

struct SortKey {
    QString field;
    bool descending = false;
};

// Parts are split on ';' or ','. Only a second word equal to DESC, in any case, makes a key
// descending: "NAZWA desc; KOD" gives NAZWA descending and KOD ascending.
QList<SortKey> ParseSortOrder(const QString& order) {
    QList<SortKey> keys;
    for (const QString& part : order.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        keys.append({words.first(), words.size() > 1 && words.at(1).compare(QLatin1String("DESC"),
                                                                            Qt::CaseInsensitive) == 0});
    }
    return keys;
}

// The inverse of ParseSortOrder in normalized form: the keys above become "NAZWA DESC, KOD".
QString SortOrderText(const QList<SortKey>& keys) {
    QStringList parts;
    for (const SortKey& k : keys)
        parts << (k.descending ? k.field + QStringLiteral(" DESC") : k.field);
    return parts.join(QStringLiteral(", "));
}

} // namespace

// Tells the grid about each cell editor it opens, and keeps typed text within the field's size.
class DataGridDelegate : public QStyledItemDelegate {
public:
    explicit DataGridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Only line editors of string fields with a positive size get a length limit.
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            const Field* f = grid_->gridModel().fieldAt(index.column());
            if (f && f->type() == FieldType::String && f->size() > 0)
                line->setMaxLength(f->size());
        }
        grid_->editorCreated(editor);
        return editor;
    }

private:
    DataGrid* grid_;
};

DataGrid::DataGrid(DataSource& source, QWidget* parent)
    : QTableView(parent), model_(new QueryTableModel(source, this)) {
    setModel(model_);
    setItemDelegate(new DataGridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of one text line plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // A title click sorts; it does not select the column (which would move the current row).
    QObject::disconnect(horizontalHeader(), SIGNAL(sectionPressed(int)), this, nullptr);
    QObject::disconnect(horizontalHeader(), SIGNAL(sectionEntered(int)), this, nullptr);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::onTitleClicked);
    // A reset destroys the open editors, so the pointer is dropped before it could dangle.
    connect(model_, &QueryTableModel::modelAboutToBeReset, this, [this] { editor_ = nullptr; });
    connect(model_, &QueryTableModel::modelReset, this, [this] {
        applyColumnVisibility();
        // Widths fit the titles and fields once the fields are known, the first time rows are read;
        // what the user drags later is kept.
        if (!fitted_ && model_->dataSet() && model_->dataSet()->isActive()) {
            fitColumns();
            fitted_ = true;
        } else if (widenPending_ && isVisible()) {
            scheduleWidening();
        }
        syncToDataSet();
    });
    connect(model_, &QueryTableModel::currentRowChanged, this, &DataGrid::syncToDataSet);
    connect(model_, &QueryTableModel::columnsChanged, this, &DataGrid::applyColumnVisibility);
    setInPlaceEditing(true);
}

// Returns whatever model_->addColumn returns. The options flags map directly onto the column's
// read-only, centered and visible settings.
int DataGrid::addColumn(const QString& fieldName, const QString& title, GridColumnOptions options) {
    GridColumn c;
    c.fieldName = fieldName;
    c.title = title;
    c.readOnly = options.testFlag(ColumnReadOnly);
    c.centered = options.testFlag(ColumnCentered);
    c.visible = !options.testFlag(ColumnHidden);
    return model_->addColumn(c);
}

void DataGrid::setColumnVisible(int column, bool visible) {
    model_->setColumnVisible(column, visible);
}

void DataGrid::applyColumnVisibility() {
    for (int c = 0; c < model_->columnCount(); ++c)
        setColumnHidden(c, !model_->isColumnVisible(c));
}

int DataGrid::firstVisibleColumn() const {
    for (int c = 0; c < model_->columnCount(); ++c)
        if (model_->isColumnVisible(c))
            return c;
    return -1;
}

int DataGrid::firstEditableColumn() const {
    for (int c = 0; c < model_->columnCount(); ++c)
        if (model_->isColumnVisible(c) && model_->isCellEditable(c))
            return c;
    return -1;
}

// Editing mode makes the model writable, selects single cells and lets Tab move between them.
// Browsing selects whole rows, hides the row headers and makes the model read-only.
void DataGrid::setInPlaceEditing(bool editing) {
    inPlaceEditing_ = editing;
    model_->setReadOnly(!editing);
    if (editing) {
        EditTriggers triggers = EditKeyPressed | AnyKeyPressed | SelectedClicked;
        if (editOnDoubleClick_)
            triggers |= DoubleClicked;
        setEditTriggers(triggers);
        setSelectionBehavior(QAbstractItemView::SelectItems);
        setTabKeyNavigation(true);
        verticalHeader()->setVisible(true);
    } else {
        setEditTriggers(NoEditTriggers);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setTabKeyNavigation(false);
        verticalHeader()->setVisible(false);
    }
    setShowGrid(true);
}

void DataGrid::setEditOnDoubleClick(bool on) {
    editOnDoubleClick_ = on;
    // Reapplies the current mode so that the edit triggers pick up the new double-click setting.
    setInPlaceEditing(inPlaceEditing_);
}

// Sorting runs only while the data set is browsing and the column is bound to an existing field;
// otherwise it returns false.
bool DataGrid::SortByColumn(int column, bool toggle) {
    Query* q = model_->link().activeDataSet();
    if (!q || q->state() != DataSetState::Browse)
        return false;
    if (column < 0 || column >= model_->columnCount() || columnField(column).trimmed().isEmpty() ||
        !model_->fieldAt(column))
        return false;
    const QString field = columnField(column).trimmed();
    QList<SortKey> keys = ParseSortOrder(q->sortedFields());
    // A new order keeps the direction of the current first key.
    const bool descending = !keys.isEmpty() && keys.first().descending;
    bool leads = !keys.isEmpty() && keys.first().field.compare(field, Qt::CaseInsensitive) == 0;
    // In single-column mode, a multi-key order never counts as led by this column, so it is
    // replaced instead of toggled.
    if (sortMode_ == SortMode::SingleColumn)
        leads = leads && keys.size() == 1;
    if (!leads) {
        keys = {{field, descending}};
        // Three-column mode adds up to two following visible field columns. Clicking KOD when the
        // order is "NAZWA DESC" gives "KOD DESC, X DESC, Y DESC", where X and Y are the next two
        // fields.
        if (sortMode_ == SortMode::ThreeColumns) {
            for (int c = column + 1; c < model_->columnCount() && keys.size() < 3; ++c)
                if (model_->isColumnVisible(c) && model_->fieldAt(c) && !columnField(c).trimmed().isEmpty())
                    keys.append({columnField(c).trimmed(), descending});
        }
    } else if (toggle) {
        // Clicking the leading column flips every key: "NAZWA DESC, KOD" becomes "NAZWA, KOD
        // DESC".
        for (SortKey& k : keys)
            k.descending = !k.descending;
    }
    const QString order = SortOrderText(keys);
    // The order is set only when it changed, but refresh always runs, so clicking the same column
    // again re-reads the rows. A thrown error makes the result false.
    return RunDataCommand([&] {
        if (order != q->sortedFields())
            q->setSortedFields(order);
        markSortedColumn(column);
        q->refresh();
    });
}

void DataGrid::markSortedColumn(int column) {
    model_->markSortedColumn(column, palette().color(QPalette::ToolTipBase),
                             palette().color(QPalette::HighlightedText));
}

void DataGrid::centerTitles() {
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
}

QSize DataGrid::sizeHint() const {
    const int frame = 2 * frameWidth();
    const int width = verticalHeader()->width() + horizontalHeader()->length() +
                      verticalScrollBar()->sizeHint().width() + frame;
    // The height shows between 8 and 20 rows, whatever the row count, and the width is at least
    // 320 pixels.
    const int rows = std::clamp(model_->rowCount(), 8, 20);
    const int height = horizontalHeader()->height() + rows * verticalHeader()->defaultSectionSize() +
                       horizontalScrollBar()->sizeHint().height() + frame;
    return {std::max(width, 320), height};
}

void DataGrid::fitColumns() {
    const QFontMetrics fm = fontMetrics();
    const QFontMetrics titleFm = horizontalHeader()->fontMetrics();
    for (int c = 0; c < model_->columnCount(); ++c) {
        const GridColumn& column = model_->column(c);
        // A width given for the column wins and is never widened later.
        if (column.width > 0) {
            setColumnWidth(c, column.width);
            continue;
        }
        int chars = 10;
        if (const Field* f = model_->fieldAt(c)) {
            switch (f->type()) {
            case FieldType::String:
                // A string field's size is counted as 4 to 40 characters, or 20 when it has no
                // size; a field of another type counts as 10.
                chars = f->size() > 0 ? std::clamp(f->size(), 4, 40) : 20;
                break;
            case FieldType::Integer:
                chars = 7;
                break;
            case FieldType::Float:
                chars = 12;
                break;
            default:
                break;
            }
        }
        const int title = titleFm.horizontalAdvance(model_->columnTitle(c)) + 20;
        // The width is the larger of the title plus 20 and the text estimate plus 12, capped at
        // 400. A 60-character string with an average character width of 7 gives 40 × 7 + 12 = 292.
        setColumnWidth(c, std::min(400, std::max(title, fm.averageCharWidth() * chars + 12)));
    }
    widenPending_ = true;
    if (isVisible())
        scheduleWidening();
}

void DataGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    // Resizes can arrive before the window is shown or laid out, so widening waits for a visible
    // resize.
    if (widenPending_ && isVisible())
        scheduleWidening();
}

// The room is measured once the window's layout has settled, not at the first of its resizes.
void DataGrid::scheduleWidening() {
    // Many resizes in one turn of the event loop schedule a single widening.
    if (wideningScheduled_)
        return;
    wideningScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        wideningScheduled_ = false;
        if (widenPending_ && isVisible())
            widenCutTextColumns();
    });
}

// Names of fees, substances and engines are long; where the window leaves room beside the columns,
// the text columns whose texts are cut get it (each at most what its longest text needs), once,
// when there are rows to measure.
void DataGrid::widenCutTextColumns() {
    // With no rows there is nothing to measure, and widenPending_ stays set, so a later reset or
    // resize tries again.
    if (model_->rowCount() == 0)
        return;
    widenPending_ = false;
    int spare = viewport()->width();
    struct Cut {
        int column;
        int missing;
    };
    std::vector<Cut> cut;
    int missing = 0;
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        spare -= columnWidth(c);
        const Field* f = model_->fieldAt(c);
        if (!f || f->type() != FieldType::String || model_->column(c).width > 0)
            continue;
        // Each cut string column's shortfall is measured against its contents, which are counted
        // as at most 600 pixels wide.
        const int need = std::min(600, sizeHintForColumn(c)) - columnWidth(c);
        if (need > 0) {
            cut.push_back({c, need});
            missing += need;
        }
    }
    if (spare <= 0 || missing == 0)
        return;
    // The spare room is shared in proportion to each shortfall. With 100 spare pixels and
    // shortfalls of 150 and 50, the columns gain 75 and 25; the qint64 product keeps the
    // multiplication from overflowing int.
    for (const Cut& c : cut)
        setColumnWidth(c.column, columnWidth(c.column) + int(qint64(c.missing) * std::min(spare, missing) / missing));
}

void DataGrid::onTitleClicked(int column) {
    // titleClicked is emitted only when the sort actually ran.
    if (SortByColumn(column, true))
        emit titleClicked(column);
}

void DataGrid::editorCreated(QWidget* editor) {
    editor_ = editor;
    // The filter lets the window's shortcuts take over keys typed in the editor.
    editor->installEventFilter(this);
}

void DataGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (editor == editor_)
        editor_ = nullptr;
    QTableView::closeEditor(editor, hint);
}

// Returns true when no editor is open. When the model refuses the typed value, the editor stays
// open and the result is false.
bool DataGrid::commitEditor() {
    if (!editor_)
        return true;
    QWidget* editor = editor_;
    commitData(editor);
    if (model_->lastEditRefused())
        return false;
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void DataGrid::discardEditor() {
    if (editor_)
        closeEditor(editor_, QAbstractItemDelegate::RevertModelCache);
}

void DataGrid::editCurrentCell() {
    Query* q = model_->link().activeDataSet();
    if (!q || q->recNo() < 0)
        return;
    QModelIndex index = currentIndex();
    // When the current cell is not on the record's row or cannot be edited, editing moves to the
    // record's first editable column. syncing_ keeps currentChanged from moving the record
    // meanwhile.
    if (!index.isValid() || index.row() != q->recNo() || !model_->isCellEditable(index.column())) {
        const int column = firstEditableColumn();
        if (column < 0)
            return;
        index = model_->index(q->recNo(), column);
        syncing_ = true;
        setCurrentIndex(index);
        syncing_ = false;
    }
    setFocus();
    edit(index);
}

void DataGrid::syncToDataSet() {
    if (syncing_)
        return;
    const Query* q = model_->link().activeDataSet();
    syncing_ = true;
    // With no record, or a record beyond the model's rows, the grid shows no current cell.
    if (!q || q->recNo() < 0 || q->recNo() >= model_->rowCount()) {
        selectionModel()->clearCurrentIndex();
    } else {
        int column = currentIndex().isValid() ? currentIndex().column() : -1;
        // The current column is kept while it is visible; otherwise the first visible column is
        // used, or column 0 if none is visible.
        if (column < 0 || isColumnHidden(column))
            column = std::max(firstVisibleColumn(), 0);
        const QModelIndex index = model_->index(q->recNo(), column);
        if (currentIndex() != index) {
            // The data set has moved on: a cell still being typed into belongs to the row it left.
            discardEditor();
            QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
            if (!inPlaceEditing_)
                flags |= QItemSelectionModel::Rows;
            selectionModel()->setCurrentIndex(index, flags);
        }
        scrollTo(index);
    }
    syncing_ = false;
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // The base class writes a cell being typed into to its row first, while the data set is still there.
    QTableView::currentChanged(current, previous);
    if (syncing_ || model_->isChangingRows() || !current.isValid())
        return;
    Query* q = model_->link().activeDataSet();
    if (!q || current.row() == q->recNo())
        return;
    // When the record could not move, or ended up elsewhere, the grid returns to the record's real
    // row.
    const bool moved = RunDataCommand([&] { q->setRecNo(current.row()); });
    if (!moved || q->recNo() != current.row()) {
        syncToDataSet();
        // The view finishes the click or key after this; come back once it has.
        QMetaObject::invokeMethod(this, &DataGrid::syncToDataSet, Qt::QueuedConnection);
    }
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event) {
    // Returning true swallows the override, so the editor cannot claim the key and the matching
    // enabled action's shortcut fires.
    if (watched == editor_ && event->type() == QEvent::ShortcutOverride) {
        // The window's commands (save, cancel, delete, ...) win over the editor's own keys: Ctrl+Z
        // saves the row rather than undoing the typing.
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad modifier is removed, so keypad keys match shortcuts defined for the ordinary
        // keys.
        const QKeySequence typed(
            QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
        // Only actions on the grid and its parents up to its window are searched.
        for (QWidget* w = this; w; w = w->parentWidget()) {
            for (QAction* a : w->actions())
                if (a->isEnabled() && a->shortcuts().contains(typed))
                    return true;
            if (w->isWindow())
                break;
        }
    }
    return QTableView::eventFilter(watched, event);
}

void DataGrid::keyPressEvent(QKeyEvent* event) {
    // Escape outside a cell editor drops the changes of the row, as in data-aware grids.
    if (event->key() == Qt::Key_Escape && inPlaceEditing_ && !editor_) {
        Query* q = model_->link().activeDataSet();
        if (q && q->isEditing()) {
            RunDataCommand([&] { q->cancel(); });
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

QString DataGrid::cutOffText(const QModelIndex& index) const {
    if (!index.isValid())
        return {};
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return {};
    // The delegate leaves a margin on each side of a cell's text and elides what does not fit.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int available = visualRect(index).width() - 2 * margin;
    QFont font = this->font();
    // A font from the model's FontRole replaces the grid's own font for measuring.
    if (const QVariant f = index.data(Qt::FontRole); f.canConvert<QFont>())
        font = f.value<QFont>();
    return QFontMetrics(font).horizontalAdvance(text) > available ? text : QString();
}

bool DataGrid::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString text = cutOffText(index);
        // The full text of a cut cell becomes the tooltip. For any other cell the event goes to
        // the base class.
        if (!text.isEmpty()) {
            QToolTip::showText(help->globalPos(), text, viewport(), visualRect(index));
            return true;
        }
    }
    return QTableView::viewportEvent(event);
}

bool DataGrid::event(QEvent* event) {
    // A grid shown over a data set that already stands on a row (a picker opened again) marks it.
    if (event->type() == QEvent::Show)
        syncToDataSet();
    // Escape drops the changes of an edited row before it can close the window.
    if (event->type() == QEvent::ShortcutOverride && inPlaceEditing_ && !editor_ &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        const Query* q = model_->link().activeDataSet();
        if (q && q->isEditing()) {
            // Accepting the override turns Escape into a key press for keyPressEvent, which
            // cancels the row, instead of letting it trigger the window's shortcut.
            event->accept();
            return true;
        }
    }
    return QTableView::event(event);
}
