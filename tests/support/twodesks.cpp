#include "support/twodesks.h"

DeskB::DeskB(const QString& companyConnectionString)
    : m_b(db::Connection::openSeparate(companyConnectionString))
{
}

DeskB::~DeskB() = default;

void DeskB::run(const std::function<void(db::Connection&)>& fn)
{
    db::Transaction t(*m_b);
    fn(*m_b);
    t.commit();
}
