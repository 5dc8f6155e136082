#pragma once

#include <QString>

#include <memory>

class Query;
class TdmfZest;

// The lists of the annex 2 window: the voivodeships in which the current statement has places
// where gases or dust are emitted (installations and the places of Tables B and C), and the places
// of the current voivodeship. Read only.
// The places of one voivodeship (parameters `z_id`, `woj_id`), in a fixed order, each with its
// commune named with its kind (`gmina`): the town and the rural commune around it share a name, and
// one address may lie in either.
QString Zal2MiejscaSql();

class Zal2Lists {
public:
    explicit Zal2Lists(TdmfZest& dm);
    ~Zal2Lists();

    TdmfZest& zest() const { return dm_; }
    Query* qryZ2Woj() const { return qryZ2Woj_.get(); }
    Query* qryMcaKorzSr() const { return qryMcaKorzSr_.get(); }

    // The lists follow the statement current in the statement module (read when next opened).
    void UstawZestawienie();
    // Both lists read afresh for that statement.
    void Otworz();
    // Key of the current voivodeship; 0 when there is none.
    int BiezaceWojewodztwo() const;

private:
    TdmfZest& dm_;
    std::unique_ptr<Query> qryZ2Woj_;
    std::unique_ptr<Query> qryMcaKorzSr_;
};
