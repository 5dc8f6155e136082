/*
 * Forwards the signals of a data source's current data set as its own, so a widget connects once
 * to the link and keeps working when the data set behind the source is replaced or freed. attach
 * drops every connection to the previous data set and connects the current one's signals to the
 * link's matching signals. A replacement or the data set's destruction re-runs this, then emits
 * dataSetChanged and stateChanged so listeners read everything again. DisconnectWindowFromList
 * cuts what the data set, the source and the window's links deliver to a window.
 */
#include "platform/ui/DataSourceLink.h"
#include "platform/ui/WindowTeardown.h"

DataSourceLink::DataSourceLink(DataSource& source, QObject* parent) : QObject(parent), source_(&source) {
    // attach comes first, so listeners that react to the signals emitted below already get the new
    // data set's signals.
    connect(&source, &DataSource::dataSetReplaced, this, [this] {
        attach();
        emit dataSetChanged();
        emit stateChanged();
    });
    // With no data set yet, nothing is connected until dataSetReplaced arrives.
    attach();
}

DataSourceLink::~DataSourceLink() {
    detach();
}

Query* DataSourceLink::activeDataSet() const {
    Query* q = dataSet();
    // An inactive data set counts as none, so a caller reads fields only when this is not null.
    return q && q->isActive() ? q : nullptr;
}

void DataSourceLink::detach() {
    for (auto& c : connections_)
        QObject::disconnect(c);
    attached_ = nullptr;
}

void DataSourceLink::attach() {
    // Dropping the old connections first keeps a data set attached twice from delivering each
    // signal twice.
    detach();
    attached_ = dataSet();
    if (!attached_)
        return;
    connections_[0] = connect(attached_, &Query::dataSetChanged, this, &DataSourceLink::dataSetChanged);
    connections_[1] = connect(attached_, &Query::recordChanged, this, &DataSourceLink::recordChanged);
    connections_[2] = connect(attached_, &Query::currentChanged, this, &DataSourceLink::currentChanged);
    connections_[3] = connect(attached_, &Query::stateChanged, this, &DataSourceLink::stateChanged);
    connections_[5] =
        connect(attached_, &Query::rowAboutToBeInserted, this, &DataSourceLink::rowAboutToBeInserted);
    connections_[6] = connect(attached_, &Query::rowInserted, this, &DataSourceLink::rowInserted);
    connections_[7] =
        connect(attached_, &Query::rowAboutToBeRemoved, this, &DataSourceLink::rowAboutToBeRemoved);
    connections_[8] = connect(attached_, &Query::rowRemoved, this, &DataSourceLink::rowRemoved);
    connections_[9] = connect(attached_, &Query::rowChanged, this, &DataSourceLink::rowChanged);
    // A data set freed under a window: its widgets show nothing rather than read freed memory.
    connections_[4] = connect(attached_, &QObject::destroyed, this, [this] {
        // Clearing attached_ here means no later detach or read uses the freed object.
        detach();
        emit dataSetChanged();
        emit stateChanged();
    });
}

void DisconnectWindowFromList(QObject* window, DataSource& source) {
    // Only the current data set is disconnected; the window's connections to an earlier one were
    // cut when it was replaced or freed.
    if (Query* q = source.dataSet())
        QObject::disconnect(q, nullptr, window, nullptr);
    QObject::disconnect(&source, nullptr, window, nullptr);
    // findChildren searches at any depth, so links owned by the window's child widgets are cut
    // too.
    for (DataSourceLink* link : window->findChildren<DataSourceLink*>())
        QObject::disconnect(link, nullptr, window, nullptr);
}
