#pragma once

class Connection;
class TprtStatementForm;

// Heads an annex form with its statement: the entity, the year and the half-year as the statement
// names them.
void SetStatementHead(TprtStatementForm& form, Connection& connection, int zId);
