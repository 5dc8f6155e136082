/*
 * Keeps a query's result in memory as an editable, navigable data set. Opening reads every row
 * into rows_, each holding the data columns followed by slots for calculated fields. view_ lists
 * the row numbers the user sees after filtering and stable sorting, and cur_ is a position in
 * view_. Editing changes a row in place and keeps its earlier values in oldValues_. post and
 * deleteRecord write through the insert, modify and delete SQL, with named parameters bound from
 * fields, OLD_ values, a linked master or setParam. While controls are disabled, notices are
 * folded into one dataSetChanged.
 */
#include "platform/data/Query.h"

#include "platform/data/Connection.h"
#include "platform/data/NumberFormat.h"
#include "platform/data/SqlParams.h"

#include <QCollator>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <ibase.h>

#include <algorithm>
#include <cmath>

namespace {

// What a column stores at most: integers of 2, 4 or 8 bytes (the driver's type of the column), with
// the scale of a NUMERIC/DECIMAL column (read as floating point) counted as decimals.
double StorageLimit(const QSqlField& column) {
    double limit = 0;
    // The lowest bit of the engine's type code marks a nullable column; clearing it lets one case
    // cover both forms.
    switch (column.typeID() & ~1) {
    case SQL_SHORT:
        limit = 32768.0;
        break;
    case SQL_LONG:
        limit = 2147483648.0;
        break;
    case SQL_INT64:
        limit = 9223372036854775808.0;
        break;
    default:
        return 0;
    }
    // A scaled column reads as Double, with its scale reported in precision(): a 4-byte column
    // with scale 2 gives 2147483648 / 100 = 21474836.48.
    const bool scaled = column.metaType().id() == QMetaType::Double && column.precision() > 0;
    return scaled ? limit / std::pow(10.0, column.precision()) : limit;
}

// Bool counts as Integer, and any type not listed, QString included, counts as String.
FieldType TypeOf(const QMetaType& type) {
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return FieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QTime:
        return FieldType::Time;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    default:
        return FieldType::String;
    }
}

const QCollator& PolishCollator() {
    // Built once on first use and then shared. It ignores case, and with numeric mode off digits
    // compare as characters, so "a10" sorts before "a9".
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Polish, QLocale::Poland)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(false);
        return c;
    }();
    return collator;
}

bool IsNumeric(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Order of two values of one column: nulls first, numbers by value, texts the Polish way.
int CompareValues(const QVariant& a, const QVariant& b) {
    // Two nulls are equal, and a null sorts before any value.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if (IsNumeric(a) && IsNumeric(b)) {
        // Mixed numeric types compare as doubles, so 2 equals 2.0. A pair of different kinds, such
        // as a date and a text, falls through to text comparison.
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate)
        return a.toDate() < b.toDate() ? -1 : (a.toDate() > b.toDate() ? 1 : 0);
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime)
        return a.toDateTime() < b.toDateTime() ? -1 : (a.toDateTime() > b.toDateTime() ? 1 : 0);
    return PolishCollator().compare(a.toString(), b.toString());
}

// Equality as locate uses it: nulls match only nulls, numbers match by double value, and anything
// else is compared as text. With PartialKey the stored text only has to start with the wanted one,
// so "abcd" matches "ab".
bool ValuesMatch(const QVariant& stored, const QVariant& wanted, LocateOptions options) {
    if (stored.isNull() || wanted.isNull())
        return stored.isNull() && wanted.isNull();
    if (IsNumeric(stored) && IsNumeric(wanted))
        return stored.toDouble() == wanted.toDouble();
    const QString s = stored.toString();
    const QString w = wanted.toString();
    const Qt::CaseSensitivity cs = (options & CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (options & PartialKey)
        return s.startsWith(w, cs);
    return s.compare(w, cs) == 0;
}

QString FieldListError(const QString& name) {
    return QStringLiteral("Pole „%1” nie istnieje w zbiorze danych.").arg(name);
}

} // namespace

QVariant RecordView::value(const QString& fieldName) const {
    // Reads rows_ directly, so a filter predicate can see rows that are outside the view. An
    // unknown field name throws through fieldByName.
    return query_.rows_.at(row_).at(query_.fieldByName(fieldName).index());
}

Query::Query(Connection& connection, QObject* parent) : QObject(parent), connection_(connection) {}

Query::~Query() {
    // Disconnects the master's signals so that none reach this object after it is destroyed.
    setMaster(nullptr);
}

// --- SQL and parameters

void Query::setSql(const QString& sql) {
    // Rows read with the old statement do not survive a change of SQL.
    if (isActive())
        close();
    sql_ = sql;
}

QStringList Query::paramNames() const {
    QStringList names;
    // ToPositional gives names in order of occurrence, repeats included; this list keeps the first
    // spelling of each name, ignoring case.
    for (const QString& n : ToPositional(sql_).names)
        if (!names.contains(n, Qt::CaseInsensitive))
            names << n;
    return names;
}

bool Query::hasParam(const QString& name) const {
    return paramNames().contains(name, Qt::CaseInsensitive);
}

void Query::setParam(const QString& name, const QVariant& value) {
    if (!hasParam(name))
        throw DataError(QStringLiteral("Parametr „%1” nie występuje w zapytaniu.").arg(name));
    // Parameters are stored in lowercase, so lookups ignore case just as the hasParam check does.
    params_.insert(name.toLower(), value);
}

QVariant Query::param(const QString& name) const {
    return params_.value(name.toLower());
}

void Query::setMaster(Query* master, const QHash<QString, QString>& paramToField) {
    // Connections to an earlier master are dropped first, so relinking never leaves two masters
    // driving this query.
    for (auto& c : masterConnections_)
        QObject::disconnect(c);
    master_ = master;
    masterMap_.clear();
    for (auto it = paramToField.begin(); it != paramToField.end(); ++it)
        masterMap_.insert(it.key().toLower(), it.value());
    masterValues_.clear();
    if (!master_)
        return;
    // A change of the master's data set always forces a reread. Current-row, record and state
    // changes reread only when the linked master values differ from those last read.
    masterConnections_[0] = connect(master_, &Query::dataSetChanged, this, [this] { onMasterChanged(true); });
    masterConnections_[1] =
        connect(master_, &Query::currentChanged, this, [this] { onMasterChanged(false); });
    masterConnections_[2] = connect(master_, &Query::recordChanged, this, [this] { onMasterChanged(false); });
    masterConnections_[3] = connect(master_, &Query::stateChanged, this, [this] { onMasterChanged(false); });
}

QVariant Query::masterValue(const QString& paramName, bool* found) const {
    *found = false;
    if (!master_)
        return {};
    // A parameter with no mapping looks for a master field of its own name.
    const QString fieldName = masterMap_.value(paramName.toLower(), paramName);
    const Field* f = master_->findField(fieldName);
    if (!f && masterMap_.isEmpty())
        return {};
    *found = f != nullptr;
    if (!f || !master_->isActive() || master_->bufferRow() < 0)
        return {};
    return f->value();
}

QVariantList Query::linkedMasterValues() const {
    QVariantList values;
    bool found = false;
    for (const QString& name : paramNames()) {
        // Only linked parameters count, in paramNames order, so the list can be compared with
        // masterValues_ from the last read.
        const QVariant v = masterValue(name, &found);
        if (found)
            values << v;
    }
    return values;
}

void Query::onMasterChanged(bool force) {
    if (!isActive())
        return;
    // Moving between master rows that carry the same key values does not reread the detail.
    if (!force && linkedMasterValues() == masterValues_)
        return;
    // The rows of another master: read afresh from the first one, as on opening.
    reread(false);
}

// --- fields

Field& Query::field(const QString& name) {
    // Asking for an unknown name creates a data field for it; readRows then requires the result to
    // contain that column.
    if (Field* f = findField(name))
        return *f;
    fields_.push_back(std::make_unique<Field>(this, name, false));
    return *fields_.back();
}

Field& Query::addCalculatedField(const QString& name, FieldType type, int size) {
    if (findField(name))
        throw DataError(QStringLiteral("Pole „%1” już istnieje w zbiorze danych.").arg(name));
    fields_.push_back(std::make_unique<Field>(this, name, true));
    fields_.back()->setType(type).setSize(size);
    return *fields_.back();
}

Field* Query::findField(const QString& name) const {
    for (const auto& f : fields_)
        if (f->name().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

Field& Query::fieldByName(const QString& name) const {
    if (Field* f = findField(name))
        return *f;
    throw DataError(FieldListError(name));
}

QVariant Query::currentValue(const Field& field) const {
    // peekRow_ lets textAt show another row without moving the cursor. A field not yet read (index
    // -1), or no current row, gives null.
    const int row = peekRow_ >= 0 ? peekRow_ : bufferRow();
    if (row < 0 || field.index_ < 0)
        return {};
    return rows_.at(row).at(field.index_);
}

QString Query::textAt(int row, const Field& field) const {
    if (row < 0 || row >= view_.size())
        return {};
    // The field's handlers read the values of the row shown, as if it were current; nothing moves.
    const int saved = peekRow_;
    peekRow_ = view_.at(row);
    QString text;
    try {
        text = field.text();
    } catch (...) {
        peekRow_ = saved;
        throw;
    }
    peekRow_ = saved;
    return text;
}

QVariant Query::valueAt(int row, int fieldIndex) const {
    if (row < 0 || row >= view_.size())
        return {};
    // value() returns null for an index beyond the row's width, where at() would not be checked.
    return rows_.at(view_.at(row)).value(fieldIndex);
}

void Query::setFieldValue(Field& field, const QVariant& value) {
    const int row = bufferRow();
    // Calculated fields may be set while onCalcFields runs, even in Browse state; data fields can
    // be set only while a row is being edited.
    if (!calculating_)
        checkActive();
    if (field.isCalculated()) {
        if (!calculating_ && !isEditing())
            throw DataError(QStringLiteral("Zbiór danych nie jest w trybie edycji."));
        if (row >= 0)
            rows_[row][field.index_] = field.coerce(value);
        return;
    }
    if (!isEditing() || row < 0)
        throw DataError(QStringLiteral("Zbiór danych nie jest w trybie edycji."));
    rows_[row][field.index_] = field.coerce(value);
    // onChange runs before recalculation, so calculated fields see what the handler changed.
    if (field.onChange)
        field.onChange(field);
    calculateRow(bufferRow());
    notify(Notice::Record);
}

// --- lifecycle

void Query::checkActive() const {
    if (!isActive())
        throw DataError(QStringLiteral("Zbiór danych jest zamknięty."));
}

QVariantList Query::bindValues(const QStringList& names, bool forUpdate) const {
    QVariantList values;
    const int row = bufferRow();
    for (const QString& name : names) {
        if (forUpdate) {
            // For updates, OLD_NAME binds the field's value from before editing and NAME its
            // current value. When nothing is saved, OLD_ falls back to the current value.
            const bool old = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
            const Field* f = findField(old ? name.mid(4) : name);
            if (f && f->index_ >= 0 && row >= 0) {
                if (old)
                    values << (oldValues_.isEmpty() ? rows_.at(row).at(f->index_) : oldValues_.at(f->index_));
                else
                    values << rows_.at(row).at(f->index_);
                continue;
            }
        }
        // Otherwise a value supplied by the master takes precedence over a setParam value.
        bool found = false;
        const QVariant fromMaster = masterValue(name, &found);
        values << (found ? fromMaster : params_.value(name.toLower()));
    }
    return values;
}

void Query::readRows() {
    const PositionalSql ps = ToPositional(sql_);
    QSqlQuery q = connection_.run(ps.sql, bindValues(ps.names, false));
    const QSqlRecord record = q.record();

    // Every data field the program declared must appear in the result (name compared ignoring
    // case); calculated fields need not.
    for (const auto& f : fields_)
        if (!f->isCalculated() && record.indexOf(f->name()) < 0)
            throw DataError(FieldListError(f->name()));

    // Data fields in the order of the result, then the calculated ones.
    std::vector<std::unique_ptr<Field>> ordered;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField sf = record.field(i);
        const QString name = sf.name().toLower();
        // A declared field keeps its object and settings but takes the result's position. Columns
        // nobody declared get new fields with lowercase names.
        auto it = std::find_if(fields_.begin(), fields_.end(), [&](const auto& f) {
            return !f->isCalculated() && f->name().compare(name, Qt::CaseInsensitive) == 0;
        });
        std::unique_ptr<Field> f;
        if (it != fields_.end()) {
            f = std::move(*it);
            fields_.erase(it);
        } else {
            f = std::make_unique<Field>(this, name, false);
            // Text lengths come in bytes of the UTF-8 attachment: up to four per character.
            const int length = sf.length() > 0 ? int(sf.length()) : 0;
            // A text column read as 40 bytes gets a size of 10.
            f->setSize(TypeOf(sf.metaType()) == FieldType::String ? length / 4 : length);
        }
        // A type set by the program is kept; only a field still Unknown takes the result's type.
        if (f->type_ == FieldType::Unknown)
            f->type_ = TypeOf(sf.metaType());
        f->storageLimit_ = StorageLimit(sf);
        // Text lengths come in bytes of the UTF-8 attachment: four per character of the column.
        f->columnLength_ =
            sf.metaType().id() == QMetaType::QString && sf.length() > 0 ? int(sf.length() / 4) : 0;
        // Data fields get indexes 0 to count-1, matching q.value(i); calculated fields follow
        // them, giving the layout of each row.
        f->index_ = i;
        ordered.push_back(std::move(f));
    }
    dataColumns_ = record.count();
    int index = dataColumns_;
    for (auto& f : fields_) {
        f->index_ = index++;
        ordered.push_back(std::move(f));
    }
    fields_ = std::move(ordered);

    // Fixed-length text comes padded to the bytes of the UTF-8 attachment; its trailing blanks mean
    // nothing in the engine's comparisons either.
    QVector<bool> fixedText(dataColumns_);
    for (int i = 0; i < dataColumns_; ++i)
        fixedText[i] = (record.field(i).typeID() & ~1) == SQL_TEXT;

    rows_.clear();
    const int width = int(fields_.size());
    while (q.next()) {
        // Calculated slots start null; calculateRow fills them once all rows are in.
        QVector<QVariant> values(width);
        for (int i = 0; i < dataColumns_; ++i) {
            values[i] = q.value(i);
            if (fixedText[i] && !values[i].isNull()) {
                QString text = values[i].toString();
                while (text.endsWith(QLatin1Char(' ')))
                    text.chop(1);
                values[i] = text;
            }
        }
        rows_.push_back(std::move(values));
    }
    q.finish();
    for (int r = 0; r < rows_.size(); ++r)
        calculateRow(r);
    // Remembers the master values these rows were read for, so onMasterChanged can skip a reread
    // when they have not changed.
    masterValues_ = linkedMasterValues();
}

void Query::calculateRow(int row) {
    if (!onCalcFields || row < 0)
        return;
    // The handler reads and writes the fields of the current row: point the cursor at this row.
    const int savedCur = cur_;
    // A row outside the view, filtered out or not yet placed, is appended for a moment so that
    // cur_ can point at it.
    const auto pos = view_.indexOf(row);
    QVector<int> savedView;
    if (pos < 0) {
        savedView = view_;
        view_.append(row);
        cur_ = int(view_.size()) - 1;
    } else {
        cur_ = int(pos);
    }
    // calculating_ lets onCalcFields write calculated fields outside edit mode. It, view_ and cur_
    // are restored even when the handler throws.
    calculating_ = true;
    try {
        onCalcFields(*this);
    } catch (...) {
        calculating_ = false;
        if (pos < 0)
            view_ = savedView;
        cur_ = savedCur;
        throw;
    }
    calculating_ = false;
    if (pos < 0)
        view_ = savedView;
    cur_ = savedCur;
}

void Query::open() {
    // Opening a set that is already open does nothing and raises no events.
    if (isActive())
        return;
    if (beforeOpen)
        beforeOpen(*this);
    // Cleared before reading, so calculateRow during readRows cannot match a new row number to a
    // stale view position.
    view_.clear();
    readRows();
    state_ = DataSetState::Browse;
    rebuildView(-1);
    cur_ = view_.isEmpty() ? -1 : 0;
    // bof_ is true even when there are rows, as after first().
    bof_ = true;
    eof_ = view_.isEmpty();
    notify(Notice::State);
    notify(Notice::DataSet);
    if (afterOpen)
        afterOpen(*this);
    if (afterScroll)
        afterScroll(*this);
}

void Query::close() {
    if (!isActive())
        return;
    if (beforeClose)
        beforeClose(*this);
    // Fields and their settings stay; only rows, view, saved values and cursor state go.
    rows_.clear();
    view_.clear();
    oldValues_.clear();
    cur_ = -1;
    eof_ = bof_ = true;
    state_ = DataSetState::Inactive;
    masterValues_.clear();
    notify(Notice::State);
    notify(Notice::DataSet);
    if (afterClose)
        afterClose(*this);
}

void Query::refresh() {
    reread(true);
}

void Query::reread(bool keepPosition) {
    checkActive();
    checkBrowseMode();
    // A master change rereads from the first row. refresh keeps the position, clamped to the new
    // size: at position 7 with 5 rows it lands on 4. A pending edit is posted first.
    const int position = keepPosition ? cur_ : 0;
    readRows();
    rebuildView(-1);
    cur_ = view_.isEmpty() ? -1 : std::clamp(position, 0, int(view_.size()) - 1);
    eof_ = bof_ = view_.isEmpty();
    notify(Notice::DataSet);
    if (afterScroll)
        afterScroll(*this);
}

void Query::execSql() {
    const PositionalSql ps = ToPositional(sql_);
    // Binds parameters the same way as a read but keeps no rows and changes no state.
    connection_.run(ps.sql, bindValues(ps.names, false));
}

// --- navigation

void Query::moveTo(int position) {
    checkActive();
    // Moving in an empty view only sets both end flags and raises no events.
    if (view_.isEmpty()) {
        eof_ = bof_ = true;
        return;
    }
    position = std::clamp(position, 0, int(view_.size()) - 1);
    if (position == cur_)
        return;
    // A pending edit is posted only when the cursor really moves, and a throwing beforeScroll
    // stops the move.
    checkBrowseMode();
    if (beforeScroll)
        beforeScroll(*this);
    cur_ = position;
    notify(Notice::Current);
    if (afterScroll)
        afterScroll(*this);
}

void Query::setRecNo(int row) {
    // Unlike first and last, landing on a row by number clears both end flags.
    moveTo(row);
    eof_ = bof_ = false;
}

void Query::first() {
    moveTo(0);
    bof_ = true;
    eof_ = view_.isEmpty();
}

void Query::last() {
    moveTo(int(view_.size()) - 1);
    eof_ = true;
    bof_ = view_.isEmpty();
}

void Query::next() {
    checkActive();
    // Stepping past the last row posts any pending edit and sets eof_ without moving or raising
    // events.
    if (cur_ + 1 >= view_.size()) {
        checkBrowseMode();
        eof_ = true;
        return;
    }
    moveTo(cur_ + 1);
    bof_ = eof_ = false;
}

void Query::prior() {
    checkActive();
    if (cur_ <= 0) {
        checkBrowseMode();
        bof_ = true;
        return;
    }
    moveTo(cur_ - 1);
    bof_ = eof_ = false;
}

// Field names are separated by ';', one value each. The search runs over the view in order, so
// filtered rows are skipped and the first match wins.
bool Query::locate(const QString& fieldNames, const QVariantList& values, LocateOptions options) {
    checkActive();
    checkBrowseMode();
    QVector<int> indexes;
    for (const QString& n : fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        indexes << fieldByName(n.trimmed()).index();
    if (indexes.size() != values.size())
        throw DataError(QStringLiteral("Liczba wartości nie odpowiada liczbie pól wyszukiwania."));
    for (int pos = 0; pos < view_.size(); ++pos) {
        const QVector<QVariant>& row = rows_.at(view_.at(pos));
        bool all = true;
        for (int k = 0; k < indexes.size() && all; ++k)
            all = ValuesMatch(row.at(indexes.at(k)), values.at(k), options);
        if (all) {
            moveTo(pos);
            eof_ = bof_ = false;
            return true;
        }
    }
    return false;
}

// --- editing

void Query::startNewRow(bool atEnd) {
    checkActive();
    checkBrowseMode();
    if (beforeInsert)
        beforeInsert(*this);
    if (beforeScroll)
        beforeScroll(*this);
    // insert places the new row before the current one and append after the last; an empty view
    // inserts at 0.
    const int position = (atEnd || cur_ < 0) ? int(view_.size()) : cur_;
    // Row signals go to models only while controls are enabled; otherwise the held dataSetChanged
    // covers the change.
    const bool ranged = disabled_ == 0;
    if (ranged)
        emit rowAboutToBeInserted(position);
    // The new row goes at the end of rows_ whatever its view position, so existing row numbers
    // stay valid.
    rows_.push_back(QVector<QVariant>(int(fields_.size())));
    const int row = int(rows_.size()) - 1;
    view_.insert(position, row);
    cur_ = position;
    eof_ = bof_ = false;
    // A new row's saved values are all null, and those are what OLD_ parameters bind.
    oldValues_ = rows_.at(row);
    state_ = DataSetState::Insert;
    if (ranged)
        emit rowInserted(position);
    notify(Notice::DataSet);
    notify(Notice::State);
    if (afterInsert)
        afterInsert(*this);
    calculateRow(bufferRow());
    notify(Notice::Record);
    if (afterScroll)
        afterScroll(*this);
}

void Query::insert() {
    startNewRow(false);
}

void Query::append() {
    startNewRow(true);
}

void Query::edit() {
    checkActive();
    if (isEditing())
        return;
    // Editing an empty set starts an insert instead.
    if (view_.isEmpty()) {
        insert();
        return;
    }
    if (beforeEdit)
        beforeEdit(*this);
    oldValues_ = rows_.at(bufferRow());
    state_ = DataSetState::Edit;
    notify(Notice::State);
    if (afterEdit)
        afterEdit(*this);
}

void Query::checkStorableValues() const {
    for (const auto& f : fields_) {
        if (f->isCalculated())
            continue;
        const QVariant v = currentValue(*f);
        if (v.isNull())
            continue;
        if (f->columnLength() > 0 && v.typeId() == QMetaType::QString) {
            // Counts code points, so a character outside the BMP counts once even though it takes
            // two QChars.
            const qsizetype length = v.toString().toUcs4().size();
            if (length > f->columnLength())
                throw DataError(QStringLiteral("Tekst jest dłuższy, niż pozwala pole w bazie danych.\n"
                                               "Pole „%1” może mieć najwyżej %2 znaków (wpisano %3).")
                                    .arg(f->label())
                                    .arg(f->columnLength())
                                    .arg(length),
                                SqlCode::StringTruncation);
            continue;
        }
        if (f->storageLimit() <= 0)
            continue;
        // The limit is exclusive: for a 2-byte column 32767 passes and 32768 is refused.
        const double magnitude = std::abs(v.toDouble());
        if (magnitude < f->storageLimit())
            continue;
        const QString limit = FormatNumber(f->storageLimit(), QStringLiteral("#,##0.##"));
        throw DataError(
            QStringLiteral("Liczba %1 nie mieści się w polu „%2”: pole przyjmuje liczby większe od "
                           "-%3 i mniejsze od %3.")
                .arg(FormatNumber(v.toDouble(), QStringLiteral("#,##0.######")), f->label(), limit));
    }
}

void Query::checkRequiredFields() const {
    for (const auto& f : fields_) {
        if (!f->isRequired() || f->isCalculated())
            continue;
        const QVariant v = currentValue(*f);
        // Text made only of whitespace counts as empty for a required field.
        if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()))
            throw DataError(QStringLiteral("Pole „%1” musi mieć wartość.").arg(f->label()));
    }
}

int Query::runUpdate(const QString& sql) {
    // An empty statement means the set has no SQL for this kind of write.
    if (sql.trimmed().isEmpty())
        throw DataError(QStringLiteral("Tego zbioru danych nie można zmieniać."));
    const PositionalSql ps = ToPositional(sql);
    return connection_.run(ps.sql, bindValues(ps.names, true)).numRowsAffected();
}

void Query::write(const QString& sql, bool changesStoredRow) {
    if (!afterWrite) {
        // Zero affected rows fails only for a modify, where it means the stored row changed or
        // vanished; an insert or delete reporting zero passes.
        if (runUpdate(sql) == 0 && changesStoredRow)
            throw changedElsewhere();
        return;
    }
    // With an afterWrite handler, the write and the handler share one transaction, and commit is
    // reached only when both succeed.
    Connection::Transaction transaction(connection_);
    if (runUpdate(sql) == 0 && changesStoredRow)
        throw changedElsewhere();
    afterWrite(*this);
    transaction.commit();
}

DataError Query::changedElsewhere() {
    bool stored = false;
    if (!rowExistsSql_.isEmpty()) {
        const PositionalSql ps = ToPositional(rowExistsSql_);
        // Tells a row changed elsewhere from one deleted by running rowExistsSql_ with the same
        // bindings, OLD_ values included. Without that SQL, a conflict reads as a deletion.
        stored = connection_.run(ps.sql, bindValues(ps.names, true)).next();
    }
    if (stored)
        return DataError(ConcurrentChangeMessage(), SqlCode::UpdateConflict);
    return DataError(QStringLiteral("Ktoś inny usunął ten zapis w międzyczasie (na innym stanowisku). "
                                    "Zmiany wprowadzone tutaj nie zostały zapisane."),
                     SqlCode::RowNotFound);
}

void Query::rereadAfterConflict() {
    // Only edits of stored rows made outside an open transaction are reread.
    if (state_ != DataSetState::Edit || connection_.inTransaction())
        return;
    const Field* key = keyFieldName_.isEmpty() ? nullptr : findField(keyFieldName_);
    // The key is taken from oldValues_ before cancel clears it, so the cursor returns to the same
    // record after the reread.
    const QVariant keyValue = key && !oldValues_.isEmpty() ? oldValues_.at(key->index_) : QVariant();
    cancel();
    reread(true);
    if (!keyValue.isNull())
        locate(keyFieldName_, keyValue);
}

// Changes a buffered value without writing to the database. Only the first row with a matching key
// changes, and the saved values of a row being edited are updated too, so cancel keeps the new
// value.
bool Query::setStoredValue(const QString& keyField, const QVariant& key, const QString& fieldName,
                           const QVariant& value) {
    const Field& keyF = fieldByName(keyField);
    Field& field = fieldByName(fieldName);
    for (int row = 0; row < rows_.size(); ++row) {
        if (!ValuesMatch(rows_.at(row).at(keyF.index_), key, 0))
            continue;
        const QVariant stored = field.coerce(value);
        rows_[row][field.index_] = stored;
        if (row == bufferRow() && !oldValues_.isEmpty())
            oldValues_[field.index_] = stored;
        calculateRow(row);
        if (row == bufferRow()) {
            notify(Notice::Record);
        } else if (const auto position = view_.indexOf(row); position >= 0 && disabled_ == 0) {
            emit rowChanged(int(position));
        }
        return true;
    }
    return false;
}

void Query::post() {
    checkActive();
    if (!isEditing())
        throw DataError(QStringLiteral("Zbiór danych nie jest w trybie edycji."));
    if (beforePost)
        beforePost(*this);
    try {
        checkRequiredFields();
        checkStorableValues();
        if (state_ == DataSetState::Insert)
            write(insertSql_);
        else
            write(modifySql_, true);
    } catch (const DataError& e) {
        // A conflict rereads the stored values and moves back to the record, and the error still
        // propagates.
        if (e.sqlCode() == SqlCode::UpdateConflict || e.sqlCode() == SqlCode::RowNotFound)
            rereadAfterConflict();
        // The error handler may choose Abort, which calls Abort() before the rethrow; any other
        // choice just rethrows.
        DataAction action = DataAction::Fail;
        if (onPostError)
            onPostError(*this, e, action);
        if (action == DataAction::Abort)
            Abort();
        throw;
    }
    // The state returns to Browse only after a successful write; on failure the row stays in edit.
    state_ = DataSetState::Browse;
    oldValues_.clear();
    calculateRow(bufferRow());
    notify(Notice::State);
    notify(Notice::Record);
    if (afterPost)
        afterPost(*this);
}

void Query::removeBufferRow(int row) {
    const int position = int(view_.indexOf(row));
    const bool ranged = disabled_ == 0 && position >= 0;
    if (ranged)
        emit rowAboutToBeRemoved(position);
    // Removing row r shifts later row numbers down, so higher view entries are decremented:
    // removing row 2 turns view [3,2,0] into [2,0].
    rows_.removeAt(row);
    view_.removeAll(row);
    for (int& r : view_)
        if (r > row)
            --r;
    if (ranged)
        emit rowRemoved(position);
}

void Query::cancel() {
    if (!isEditing())
        return;
    if (beforeCancel)
        beforeCancel(*this);
    const bool wasInsert = state_ == DataSetState::Insert;
    const int row = bufferRow();
    if (wasInsert) {
        removeBufferRow(row);
        // The cursor keeps its position, or moves to the new last row.
        cur_ = view_.isEmpty() ? -1 : std::min(cur_, int(view_.size()) - 1);
    } else {
        // The saved row, calculated slots included, replaces the edited one and is then
        // recalculated.
        rows_[row] = oldValues_;
        calculateRow(row);
    }
    oldValues_.clear();
    state_ = DataSetState::Browse;
    eof_ = bof_ = view_.isEmpty();
    notify(Notice::State);
    notify(wasInsert ? Notice::DataSet : Notice::Record);
    if (afterCancel)
        afterCancel(*this);
    if (wasInsert && afterScroll)
        afterScroll(*this);
}

void Query::deleteRecord() {
    checkActive();
    if (state_ == DataSetState::Insert) {
        cancel();
        return;
    }
    if (view_.isEmpty())
        throw DataError(QStringLiteral("Zbiór danych jest pusty."));
    if (state_ == DataSetState::Edit) {
        // The row is deleted as it is stored, not as it was being changed.
        rows_[bufferRow()] = oldValues_;
        calculateRow(bufferRow());
        oldValues_.clear();
        state_ = DataSetState::Browse;
        notify(Notice::State);
    }
    if (beforeDelete)
        beforeDelete(*this);
    if (beforeScroll)
        beforeScroll(*this);
    try {
        // Delete binds plain names to the restored stored values, and zero affected rows is not an
        // error here.
        write(deleteSql_);
    } catch (const DataError& e) {
        DataAction action = DataAction::Fail;
        if (onDeleteError)
            onDeleteError(*this, e, action);
        if (action == DataAction::Abort)
            Abort();
        throw;
    }
    // The buffered row is removed only after the database delete succeeded.
    removeBufferRow(bufferRow());
    cur_ = view_.isEmpty() ? -1 : std::min(cur_, int(view_.size()) - 1);
    eof_ = bof_ = view_.isEmpty();
    notify(Notice::DataSet);
    if (afterDelete)
        afterDelete(*this);
    if (afterScroll)
        afterScroll(*this);
}

void Query::checkBrowseMode() {
    // Navigation and view changes post a pending edit first; a failing post throws and stops the
    // operation.
    if (isEditing())
        post();
}

// --- sort and filter

int Query::compareRows(int a, int b) const {
    // Sort keys apply in order and the first unequal one decides, with DESC flipping the sign. All
    // equal gives 0, so the stable sort keeps the order rows were read in.
    for (const auto& [index, descending] : sortKeys_) {
        const int c = CompareValues(rows_.at(a).at(index), rows_.at(b).at(index));
        if (c != 0)
            return descending ? -c : c;
    }
    return 0;
}

void Query::rebuildView(int keepRow) {
    sortKeys_.clear();
    // Accepts orders such as "name; date DESC" or "name, date desc"; any word other than DESC
    // after a name means ascending.
    for (QString part : sortOrder_.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(QLatin1Char(' '));
        if (words.isEmpty() || words.first().isEmpty())
            continue;
        const bool descending =
            words.size() > 1 && words.at(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        // An unknown field throws here, before the view is touched.
        sortKeys_.append({fieldByName(words.first()).index(), descending});
    }
    view_.clear();
    // The predicate applies only when filtering is on and a predicate is set.
    for (int r = 0; r < rows_.size(); ++r)
        if (!filtered_ || !filter_ || filter_(RecordView(*this, r)))
            view_.append(r);
    if (!sortKeys_.isEmpty())
        std::stable_sort(view_.begin(), view_.end(), [this](int a, int b) { return compareRows(a, b) < 0; });
    // keepRow follows a row number to its new position. A row no longer in the view moves the
    // cursor to the first row, and an empty view gives -1.
    if (keepRow >= 0) {
        const auto pos = view_.indexOf(keepRow);
        cur_ = pos >= 0 ? int(pos) : (view_.isEmpty() ? -1 : 0);
    }
}

void Query::setSortedFields(const QString& fields) {
    const QString previous = sortOrder_;
    sortOrder_ = fields;
    if (!isActive())
        return;
    try {
        rebuildView(bufferRow());
    } catch (const DataError&) {
        // An unknown field leaves the order as it was, so that later reads still work.
        sortOrder_ = previous;
        rebuildView(bufferRow());
        throw;
    }
    notify(Notice::DataSet);
}

void Query::setFilter(std::function<bool(const RecordView&)> predicate) {
    filter_ = std::move(predicate);
    // Setting a predicate on an unfiltered set only stores it.
    if (isActive() && filtered_) {
        rebuildView(bufferRow());
        notify(Notice::DataSet);
    }
}

void Query::setFiltered(bool filtered) {
    if (filtered_ == filtered)
        return;
    filtered_ = filtered;
    if (isActive()) {
        checkBrowseMode();
        rebuildView(bufferRow());
        eof_ = bof_ = view_.isEmpty();
        notify(Notice::DataSet);
        if (afterScroll)
            afterScroll(*this);
    }
}

// --- controls

void Query::enableControls() {
    // Disables are counted. Only the call that brings the count to zero emits, and then a single
    // dataSetChanged stands for every notice held in the meantime.
    if (disabled_ > 0 && --disabled_ == 0 && pendingDataSet_) {
        pendingDataSet_ = false;
        emit dataSetChanged();
    }
}

void Query::notify(Notice notice) {
    // While controls are disabled, every kind of notice is folded into one pending dataSetChanged.
    if (disabled_ > 0) {
        pendingDataSet_ = true;
        return;
    }
    switch (notice) {
    case Notice::DataSet:
        emit dataSetChanged();
        break;
    case Notice::Record:
        emit recordChanged();
        break;
    case Notice::Current:
        emit currentChanged();
        break;
    case Notice::State:
        emit stateChanged();
        break;
    }
}
