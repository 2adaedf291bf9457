// The dataset's side of the controls and data sources over it: what it tells
// them of a move or a change, and what it asks of them before it writes.
#include "core/data/dataset.h"
#include "core/data/datasource.h"

#include <algorithm>
#include <utility>

namespace zub {

ClientDataSet::~ClientDataSet()
{
    for (DataSource *s : std::exchange(m_sources, {}))
        s->m_ds = nullptr;
}

void ClientDataSet::addSource(DataSource *s) { m_sources.push_back(s); }

void ClientDataSet::removeSource(DataSource *s) { std::erase(m_sources, s); }

void ClientDataSet::emitScroll()
{
    if (m_controlsDisabled)
        return;
    // (By place, not by iterator: a handler that takes a source away leaves
    // the loop sound.)
    if (!signalsBlocked())
        for (size_t i = 0; i < m_sources.size(); ++i)
            emit m_sources[i]->currentRowChanged(recNo());
    emit afterScroll();
    tellDataChange(QString());
}

void ClientDataSet::tellDataChange(const QString &field)
{
    if (!signalsBlocked())
        for (size_t i = 0; i < m_sources.size(); ++i)
            emit m_sources[i]->dataChange(field);
    emit dataChange(field);
}

void ClientDataSet::flushControls()
{
    if (m_flushing || !isActive())
        return;
    m_flushing = true;
    emit updateRecord();
    m_flushing = false;
}

void ClientDataSet::setRefusedInput(const QObject *source, const QString &message)
{
    if (message.isEmpty())
        m_refusedInputs.remove(source);
    else
        m_refusedInputs.insert(source, message);
}

QStringList ClientDataSet::refusedInputs() const
{
    QStringList out = m_refusedInputs.values();
    out.sort();
    return out;
}

void ClientDataSet::enableControls()
{
    if (m_controlsDisabled > 0 && --m_controlsDisabled == 0) {
        emit viewReset();
        emit rowsReset();
        emitScroll();
    }
}

} // namespace zub
