#pragma once
// A data source: what data-aware controls, grids and master links bind to. It forwards the
// dataset's notifications while the dataset's controls are enabled (DisableControls holds them
// back; EnableControls sends one dataSetChanged).

#include <QObject>
#include <QPointer>

namespace casedesk::data {

class ClientDataSet;
class Field;

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(ClientDataSet* dataSet = nullptr, QObject* parent = nullptr);
    ~DataSource() override;

    ClientDataSet* DataSet() const { return m_dataSet.data(); }
    void setDataSet(ClientDataSet* dataSet);
    // A disabled source sends nothing.
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

signals:
    // Opened or closed.
    void activeChanged();
    // Rows came, went or were reordered; the whole view should be read again.
    void dataSetChanged();
    // The current record moved.
    void dataSetScrolled();
    // A value of the current record changed (field null: several or all).
    void recordChanged(casedesk::data::Field* field);
    // The dataset entered or left edit or insert state.
    void stateChanged();
    // Post is starting, or the record is about to be left, refreshed or checked (also in browse
    // state, and while controls are disabled): editors write their pending text into their fields
    // now. One that refuses its text throws, which stops the step.
    void updateData();

    // For master links; sent even while controls are disabled.
    void masterAboutToMove();
    void masterMoved();
    void masterFieldChanged(casedesk::data::Field* field);

private:
    friend class ClientDataSet;
    QPointer<ClientDataSet> m_dataSet;
    bool m_enabled = true;
};

// Binds a receiver that redraws itself from the whole dataset (a chart, a tree, a pivot) to a
// source: the previous source is let go, and the receiver is told whenever the new source opens,
// closes or its rows change. The caller draws once after binding.
template <class Receiver, class Slot>
void BindWholeDataSet(QPointer<DataSource>& bound, DataSource* source, Receiver* receiver, Slot redraw)
{
    if (bound)
        QObject::disconnect(bound, nullptr, receiver, nullptr);
    bound = source;
    if (source) {
        QObject::connect(source, &DataSource::activeChanged, receiver, redraw);
        QObject::connect(source, &DataSource::dataSetChanged, receiver, redraw);
    }
}

}  // namespace casedesk::data
