/*
 * Binds an editable combo box to one field through m_link while filling its drop-down from one
 * column of a separate list data source. Record moves arrive through FieldLink::refresh and are
 * shown by showField without writing back. The user's typing and choices go to onUserText, which
 * writes the field. Both paths report a changed text once through valueTextChanged, with
 * m_lastText holding back repeats.
 */
#include "controls/TDBLookupCombo.h"

#include "data/DataSource.h"
#include "data/Field.h"

#include <QLineEdit>
#include <QSignalBlocker>

TDBLookupCombo::TDBLookupCombo(QWidget* parent) : QComboBox(parent)
{
    // NoInsert keeps Return from adding the typed text to the list, and no completer is set.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(15);
    setCompleter(nullptr);
    connect(&m_link, &FieldLink::refresh, this, &TDBLookupCombo::showField);
    // textEdited fires only for typing, not for setEditText, so showing a record never writes the
    // field back.
    connect(lineEdit(), &QLineEdit::textEdited, this, &TDBLookupCombo::onUserText);
    connect(this, &QComboBox::activated, this, [this](int index) { onUserText(itemText(index)); });
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (text != m_lastText) {
            m_lastText = text;
            emit valueTextChanged(text);
        }
    });
}

void TDBLookupCombo::setListSource(DataSource* source, const QString& listField)
{
    // Connections to the previous list source are dropped first, so an old source can no longer
    // reload this list.
    for (auto& c : m_listConnections)
        disconnect(c);
    m_listSource = source;
    m_listField = listField;
    if (m_listSource) {
        // Reading the list leaves the list dataset where it is.
        m_listConnections[0] =
            connect(m_listSource, &DataSource::dataChanged, this, [this](Field* f) {
                // A change with no field reloads the list, while a change to a single field leaves
                // it as it is.
                if (!f)
                    reloadList();
            });
        m_listConnections[1] =
            connect(m_listSource, &DataSource::stateChanged, this, [this] { reloadList(); });
    }
    reloadList();
}

void TDBLookupCombo::reloadList()
{
    QStringList texts;
    DataSet* ds = m_listSource ? m_listSource->dataSet() : nullptr;
    // The list is filled only while the dataset is open and browsing; in any other state it is
    // emptied.
    if (ds && ds->isActive() && ds->state() == DataSet::State::Browse)
        texts = ds->columnTexts(m_listField);
    const QString text = currentText();
    // Blocking signals keeps clear and addItems from emitting currentTextChanged, and the edit
    // text is then put back as it was.
    const QSignalBlocker blocker(this);
    clear();
    addItems(texts);
    setEditText(text);
}

QStringList TDBLookupCombo::listTexts() const
{
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts << itemText(i);
    return texts;
}

void TDBLookupCombo::showField()
{
    if (dataField().isEmpty())
        return;
    lineEdit()->setMaxLength(m_link.maxLength());
    const QString text = m_link.text();
    if (text != currentText()) {
        // The emit below is done by hand because the blocker suppresses currentTextChanged.
        const QSignalBlocker blocker(this);
        setEditText(text);
    }
    if (text != m_lastText) {
        m_lastText = text;
        emit valueTextChanged(text);
    }
}

void TDBLookupCombo::onUserText(const QString& text)
{
    // Without a data field, text typed or chosen is only shown and is not stored.
    if (!dataField().isEmpty())
        m_link.write(text);
}
