/*
 * Fills a statement form's head for one statement: the entity comes through TdmfZest, and the year
 * and half-year names come from a parameterised query. When no statement row matches, the form
 * keeps whatever year and half-year it already had.
 */
#include "statements/StatementHead.h"

#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "statements/PrtZestZb.h"
#include "statements/TdmfZest.h"

void SetStatementHead(TprtStatementForm& form, Connection& connection, int zId) {
    form.SetPodmiot(TdmfZest(connection).PodmiotZestawienia(zId));
    Query names(connection);
    names.setSql(
        QStringLiteral("SELECT rok_nazwa, pr_nazwa FROM zestawienia INNER JOIN lata ON rok_id = z_rok_id "
                       "INNER JOIN polrocza ON pr_id = z_pr_id WHERE z_id = :z_id"));
    names.setParam(QStringLiteral("z_id"), zId);
    names.open();
    if (!names.isEmpty())
        form.SetRokPolrocze(names.fieldByName(QStringLiteral("rok_nazwa")).asString(),
                            names.fieldByName(QStringLiteral("pr_nazwa")).asString());
}
