#pragma once

#include <QByteArray>

class Database;

// Fills a new catalogue with a few themes, keywords, photographers and photo
// records, each with a small picture painted here, so a newcomer sees a
// living catalogue.
class DemoCatalogue
{
public:
    static void fill(Database& database);
    // A landscape (or portrait) picture in the given palette, as JPEG bytes.
    static QByteArray paintPicture(int seed, bool portrait);
};
