/*
 * Fills a printout query's two permit text fields row by row. AddFields declares them as
 * calculated fields and registers a handler that asks a Texts callback for both texts and stores
 * them in the row. ByStatus builds such a callback from a status field and the act's prefixed
 * columns. Heading places the shared heading over the first of the two columns.
 */
#include "print/PermitColumns.h"

#include "entities/PermitTexts.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"

namespace PermitColumns {

void AddFields(Query& query, Texts texts) {
    // No size: a calculated text is never cut.
    query.addCalculatedField(DescriptionField, FieldType::String);
    query.addCalculatedField(ValidityField, FieldType::String);
    // The handler keeps its own copy of `texts`, so the caller's callback may go out of scope
    // after this returns.
    query.onCalcFields += [texts](Query& q) {
        QString description;
        QString validity;
        texts(q, &description, &validity);
        q.fieldByName(DescriptionField).setValue(description);
        q.fieldByName(ValidityField).setValue(validity);
    };
}

Texts ByStatus(const QString& statusField, const QString& prefix) {
    return [statusField, prefix](const Query& q, QString* description, QString* validity) {
        auto field = [&](const char* suffix) -> const Field& {
            return q.fieldByName(prefix + QLatin1String(suffix));
        };
        const int status = int(q.fieldByName(statusField).asInteger());
        *description = OpisPozwoleniaWgStatusu(status, field("_numer").asString(),
                                               field("_organ_wyd").asString(), field("_data_wyd").asDate());
        *validity =
            OkresPozwoleniaWgStatusu(status, field("_term_obow_0").asDate(), field("_term_obow_1").asDate());
    };
}

FormTables::Heading Heading(int first, const QString& text) {
    return FormTables::Heading{first, 2, 0, 1, text};
}

} // namespace PermitColumns
