#pragma once

#include <QString>
#include <vector>

class DataSet;
class TDTMPhotoDiary;
struct ContestEntry;

// Before a photo is posted as a contest entry (応募作品 newly set, or its
// contest changed), looks for other entries of the same work and, if there
// are any, asks with their list whether to post all the same. No keeps the
// record in its edit (the post is aborted silently). Installed on the photo
// dataset's before-post hook for the guard's lifetime; on a catalogue without
// fingerprints it does nothing.
class SameWorkGuard
{
public:
    explicit SameWorkGuard(TDTMPhotoDiary& dataModule);
    ~SameWorkGuard();
    SameWorkGuard(const SameWorkGuard&) = delete;
    SameWorkGuard& operator=(const SameWorkGuard&) = delete;

    // Throws AbortOperation when the user answers No.
    void check(DataSet& photos);

    static QString question()
    {
        return QStringLiteral("同じ作品が他のコンテストに応募されています。このまま登録しますか？");
    }
    // One line of the list: contest, entry title, closing date, registrant.
    static QString describe(const ContestEntry& entry);

private:
    // Whether this post makes the record an entry, or moves it to another contest.
    static bool entersAnew(DataSet& photos);

    TDTMPhotoDiary& m_dm;
};
