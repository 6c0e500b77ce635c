/*
 * Presents a DataSet's rows to a grid by row index and field name. Each read looks the field up on
 * the dataset and asks that Field for the row. It gives an empty value, text, bytes or blob source
 * when there is no active dataset or no such field. The dataset's row signals come out as
 * rowsChanged, with a reset reported as row -1.
 */
#include "controls/GridRows.h"

#include "data/DataSet.h"
#include "data/Field.h"

#include <QCryptographicHash>

GridRows::GridRows(QObject* parent) : QObject(parent) {}

GridRows::~GridRows() = default;

void GridRows::setDataSet(DataSet* dataSet)
{
    if (dataSet == m_dataSet)
        return;
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    if (m_dataSet) {
        connect(m_dataSet, &DataSet::rowsReset, this, [this] { emit rowsChanged(-1); });
        connect(m_dataSet, &DataSet::rowInserted, this, &GridRows::rowsChanged);
        connect(m_dataSet, &DataSet::rowRemoved, this, &GridRows::rowsChanged);
        connect(m_dataSet, &DataSet::rowChanged, this, &GridRows::rowsChanged);
    }
    // Views reread everything after a switch, including a switch to no dataset at all.
    emit rowsChanged(-1);
}

int GridRows::count(int wanted)
{
    if (!m_dataSet)
        return 0;
    // For example count(50) asks the dataset to count rows up to index 49; the result is still
    // what it has fetched, which may be fewer.
    if (wanted > 0)
        m_dataSet->countRowsUntil(wanted - 1);
    return m_dataSet->rowsFetched();
}

void GridRows::prepare(int first, int last)
{
    if (m_dataSet)
        m_dataSet->fetchRows(first, last);
}

Field* GridRows::field(const QString& name) const
{
    return m_dataSet && m_dataSet->isActive() ? m_dataSet->findField(name) : nullptr;
}

QVariant GridRows::pictureKey(int row, const QString& name)
{
    const Field* f = field(name);
    if (!f)
        return {};
    const QVariant raw = m_dataSet->rowValue(row, f->column());
    // A stored blob is keyed by its id, and unposted bytes by their SHA-1, so two rows with
    // identical bytes share one cached picture.
    if (raw.metaType() == QMetaType::fromType<BlobId>())
        return QStringLiteral("blob:%1").arg(raw.value<BlobId>().key());
    return QStringLiteral("bytes:") +
           QString::fromLatin1(
               QCryptographicHash::hash(raw.toByteArray(), QCryptographicHash::Sha1).toHex());
}

QVariant GridRows::value(int row, const QString& name)
{
    const Field* f = field(name);
    return f ? f->valueAt(row) : QVariant();
}

QString GridRows::displayText(int row, const QString& name)
{
    const Field* f = field(name);
    return f ? f->displayTextAt(row) : QString();
}

QByteArray GridRows::bytes(int row, const QString& name)
{
    const Field* f = field(name);
    return f ? f->bytesAt(row) : QByteArray();
}

int GridRows::currentRow() const
{
    return m_dataSet ? m_dataSet->currentRow() : -1;
}

bool GridRows::makeCurrent(int row)
{
    if (!m_dataSet || !m_dataSet->isActive())
        return false;
    if (row == currentRow())
        return true;
    // Rows are 0-based and record numbers 1-based; the result is true only if the dataset really
    // landed on that row.
    m_dataSet->setRecNo(row + 1);
    return currentRow() == row;
}

BlobSource GridRows::blobSource(int row, const QString& name, qint64 readNowUpTo)
{
    const Field* f = field(name);
    return f ? f->blobSourceAt(row, readNowUpTo) : BlobSource::known({});
}
