/*
 * Ties a combo box whose items carry an id and a name to an id field, and an optional name field,
 * in the current row of a data source. refresh selects the item whose id equals the field; when
 * none does it clears the selection and shows the name field's text as placeholder. The box is
 * enabled only on a row whose id field is writable while the binding is not locked. pick and
 * clearValue write through RunDataCommand and then call refresh, so the box always shows what the
 * fields hold. The binding is the combo's child and is deleted with it.
 */
#include "platform/ui/IdComboBinding.h"

#include "platform/ui/DataCommand.h"

#include <QComboBox>
#include <QKeyEvent>

namespace {

bool IsClearKey(const QEvent* event) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    // Ctrl alone: Ctrl+Shift+E does not match.
    return key->key() == Qt::Key_E && key->modifiers() == Qt::ControlModifier;
}

} // namespace

IdComboBinding::IdComboBinding(QComboBox* combo, DataSource& source, const QString& idField,
                               const QString& nameField)
    : QObject(combo), combo_(combo), link_(source), idField_(idField), nameField_(nameField) {
    connect(&link_, &DataSourceLink::dataSetChanged, this, &IdComboBinding::refresh);
    connect(&link_, &DataSourceLink::currentChanged, this, &IdComboBinding::refresh);
    connect(&link_, &DataSourceLink::recordChanged, this, &IdComboBinding::refresh);
    connect(&link_, &DataSourceLink::stateChanged, this, &IdComboBinding::refresh);
    connect(combo, &QComboBox::activated, this, &IdComboBinding::pick);
    combo->installEventFilter(this);
}

IdComboBinding* IdComboBinding::bind(QComboBox* combo, DataSource& source, const QString& idField,
                                     const QString& nameField) {
    auto* b = new IdComboBinding(combo, source, idField, nameField);
    // One refresh here so the box is right before the data set sends any signal.
    b->refresh();
    return b;
}

bool IdComboBinding::hasRow() const {
    const Query* q = link_.activeDataSet();
    // recNo() below zero means no current row; a data set without the id field counts as having no
    // row.
    return q && q->recNo() >= 0 && q->findField(idField_);
}

void IdComboBinding::setLocked(bool locked) {
    // An unchanged lock needs no refresh.
    if (locked_ == locked)
        return;
    locked_ = locked;
    refresh();
}

void IdComboBinding::refresh() {
    if (!combo_)
        return;
    const bool row = hasRow();
    // Index -1 clears the selection, which is what lets the placeholder text show.
    int index = -1;
    QString shownName;
    bool readOnly = true;
    if (row) {
        const Query* q = link_.activeDataSet();
        const Field& id = q->fieldByName(idField_);
        readOnly = id.isReadOnly();
        if (!id.isNull()) {
            // The first matching item wins: with the field holding 17 and two items with id 17,
            // the lower index is chosen.
            const int key = int(id.asInteger());
            for (int i = 0; i < combo_->count() && index < 0; ++i)
                if (ComboItem(combo_, i).id == key)
                    index = i;
            // An id missing from the list still shows its name, taken from the row's name field.
            if (index < 0)
                if (const Field* name = q->findField(nameField_))
                    shownName = name->text();
        }
    }
    combo_->setCurrentIndex(index);
    combo_->setPlaceholderText(shownName);
    combo_->setEnabled(row && !readOnly && !locked_);
}

void IdComboBinding::pick(int index) {
    // Index -1 or no row: nothing is written.
    if (!combo_ || !hasRow() || index < 0)
        return;
    const TScIdName item = ComboItem(combo_, index);
    Query* q = link_.activeDataSet();
    RunDataCommand([&] {
        Field& id = q->fieldByName(idField_);
        // The same id already stored outside editing starts no edit, so choosing the shown item
        // leaves the record unchanged.
        if (!q->isEditing() && !id.isNull() && id.asInteger() == item.id)
            return;
        if (!q->isEditing())
            q->edit();
        id.setValue(item.id);
        if (Field* name = q->findField(nameField_))
            name->setValue(item.name);
    });
    // Refreshed whether or not the command succeeded, so a refused value is not left showing.
    refresh();
}

bool IdComboBinding::clearValue() {
    // A disabled box means no row, a read-only id or a lock, so past this check the data set is
    // active.
    if (!combo_ || !combo_->isEnabled())
        return false;
    Query* q = link_.activeDataSet();
    const bool ok = RunDataCommand([&] {
        if (!q->isEditing())
            q->edit();
        q->fieldByName(idField_).clear();
        if (Field* name = q->findField(nameField_))
            name->clear();
    });
    refresh();
    return ok;
}

bool IdComboBinding::eventFilter(QObject* watched, QEvent* event) {
    // The combo box is the binding's parent; compared as an object, since while it is being destroyed
    // it is no longer a combo box.
    if (watched == parent()) {
        // Accepting the override stops a window shortcut from taking Ctrl+E, so it arrives below
        // as a key press.
        if (event->type() == QEvent::ShortcutOverride && IsClearKey(event)) {
            // Ctrl+E belongs to the list while it has the focus.
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress && IsClearKey(event)) {
            clearValue();
            // Returning true keeps the combo from handling the key itself.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

TScIdName ComboItem(const QComboBox* combo, int index) {
    // An item without such data gives a default-constructed value.
    return combo->itemData(index).value<TScIdName>();
}
