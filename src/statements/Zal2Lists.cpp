/*
 * Holds two linked lists for the current statement: the voivodeships where it has places of use,
 * and, as a detail, the places in the current voivodeship with the commune's name and kind.
 * UstawZestawienie closes both and sets the statement key; Otworz then opens the master before the
 * detail.
 */
#include "statements/Zal2Lists.h"

#include "dict/CommuneNames.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "statements/TdmfZest.h"

// Both placeholders are filled from the commune helpers on g.gm_nazwa and g.gm_rjt_id, and the
// result is selected as gmina, the column labelled Gmina.
QString Zal2MiejscaSql() {
    return QStringLiteral(
               "SELECT v.z_id, v.adres, v.gm_id, v.gm_nazwa, %1 AS gmina, v.pow_id, v.pow_nazwa, "
               "v.woj_id, v.woj_nazwa FROM v_z2_mca_korzyst v INNER JOIN gminy g ON g.gm_id = v.gm_id "
               "%2 WHERE v.z_id = :z_id AND v.woj_id = :woj_id "
               "ORDER BY v.adres, v.gm_nazwa, rjt_lp, v.pow_nazwa, v.gm_id")
        .arg(CommuneWithKindSql(QStringLiteral("g.gm_nazwa")),
             CommuneKindJoin(QStringLiteral("g.gm_rjt_id")));
}

Zal2Lists::Zal2Lists(TdmfZest& dm)
    : dm_(dm), qryZ2Woj_(std::make_unique<Query>(dm.connection())),
      qryMcaKorzSr_(std::make_unique<Query>(dm.connection())) {
    Query& woj = *qryZ2Woj_;
    woj.setObjectName(QStringLiteral("qryZ2Woj"));
    // The keys follow TERYT, which is alphabetical (a byte-wise sort of the names is not).
    woj.setSql(
        QStringLiteral("SELECT DISTINCT z_id, woj_id, woj_nazwa FROM v_z2_mca_korzyst WHERE z_id = :z_id "
                       "ORDER BY woj_id"));
    woj.field(QStringLiteral("woj_nazwa")).setLabel(QStringLiteral("Województwo"));

    Query& places = *qryMcaKorzSr_;
    places.setObjectName(QStringLiteral("qryMcaKorzSr"));
    places.setSql(Zal2MiejscaSql());
    // The detail follows its master on both z_id and woj_id, so it lists only the places of the
    // current voivodeship.
    places.setMaster(qryZ2Woj_.get(), {{QStringLiteral("z_id"), QStringLiteral("z_id")},
                                       {QStringLiteral("woj_id"), QStringLiteral("woj_id")}});
    for (const auto& [name, label] :
         {std::pair{"adres", "Adres"}, std::pair{"gmina", "Gmina"}, std::pair{"pow_nazwa", "Powiat"},
          std::pair{"woj_nazwa", "Województwo"}})
        places.field(QString::fromLatin1(name)).setLabel(QString::fromUtf8(label));
}

Zal2Lists::~Zal2Lists() {
    // The places first: they follow the voivodeships as their master.
    qryMcaKorzSr_.reset();
}

void Zal2Lists::UstawZestawienie() {
    // The detail is closed before its master. The parameter is set, but both lists stay closed
    // until Otworz.
    qryMcaKorzSr_->close();
    qryZ2Woj_->close();
    qryZ2Woj_->setParam(QStringLiteral("z_id"), dm_.qryZest()->fieldByName(QStringLiteral("z_id")).value());
}

void Zal2Lists::Otworz() {
    UstawZestawienie();
    // The master is opened first, so the detail has a current voivodeship to follow.
    qryZ2Woj_->open();
    qryMcaKorzSr_->open();
}

int Zal2Lists::BiezaceWojewodztwo() const {
    const Query& woj = *qryZ2Woj_;
    // Answers 0 when the list is closed or has no current record.
    if (!woj.isActive() || woj.recNo() < 0)
        return 0;
    return int(woj.fieldByName(QStringLiteral("woj_id")).asInteger());
}
