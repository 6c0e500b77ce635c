// Writes the starting inputs of the Exif fuzzer into a folder: the seeds and
// the tests' crafted cases.
#include "tests/exif/fuzz/FuzzSeeds.h"

#include <QDir>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    QDir().mkpath(argv[1]);
    for (const auto& [name, bytes] : fuzzSeeds() + craftedInputs()) {
        QFile f(QDir(argv[1]).filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return 1;
    }
    return 0;
}
