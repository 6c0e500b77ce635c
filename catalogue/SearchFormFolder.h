#pragma once

#include <QObject>
#include <QTimer>

class Database;

// Folds, in the background, the search forms of the photos whose texts are
// still as written (added or changed by another copy of the program, by plain
// SQL, or before the catalogue kept them): a small chunk at each turn of the
// event loop, each in a transaction of its own, until none is left.
class SearchFormFolder : public QObject
{
    Q_OBJECT

public:
    explicit SearchFormFolder(Database& database, QObject* parent = nullptr);

    // Begins (again) after a connection to a catalogue that keeps search forms.
    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }

    // About 20 ms of work on the UI thread at a time.
    static constexpr int kChunk = 50;
    // The pause after a chunk that met another writer.
    static constexpr int kRetryMs = 2000;

signals:
    // No photo is left with its texts as written.
    void finished();

private:
    void foldChunk();

    Database& m_database;
    QTimer m_timer;
};
