// Replays the Exif fuzz target's inputs without libFuzzer, in the normal and
// the sanitizer build: the seeds, every truncation of each and every single
// byte of each set to 0x00, 0xFF and its own value plus one; the tests' crafted
// cases; and every file of the corpus folders given (the kept corpus, crashes
// kept as regression inputs). A folder that is missing or holds no file fails
// the replay before anything runs, so a moved or lost corpus cannot pass.
// A failure is a crash or a sanitizer report, as under the fuzzer.
#include "tests/exif/fuzz/FuzzSeeds.h"

#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

namespace {

void run(const QByteArray& bytes)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                           size_t(bytes.size()));
}

// Every file of the folder, hidden ones too: libFuzzer names them freely.
QStringList corpusFiles(const QDir& dir)
{
    return dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>...\n", argv[0]);
        return 2;
    }
    QList<QDir> folders;
    for (int a = 1; a < argc; ++a) {
        const QDir dir(QString::fromLocal8Bit(argv[a]));
        if (!dir.exists()) {
            std::fprintf(stderr, "corpus folder missing: %s\n", argv[a]);
            return 1;
        }
        if (corpusFiles(dir).isEmpty()) {
            std::fprintf(stderr, "corpus folder empty: %s\n", argv[a]);
            return 1;
        }
        folders.append(dir);
    }

    long generated = 0;
    for (const auto& [name, seed] : fuzzSeeds()) {
        run(seed);
        for (qsizetype n = 0; n < seed.size(); ++n)
            run(seed.left(n));
        for (qsizetype i = 0; i < seed.size(); ++i)
            for (const char value : {'\x00', '\xFF', char(seed[i] + 1)}) {
                QByteArray changed = seed;
                changed[i] = value;
                run(changed);
            }
        generated += 1 + 4 * seed.size();
    }
    for (const auto& [name, bytes] : craftedInputs()) {
        run(bytes);
        ++generated;
    }
    std::printf("replayed %ld generated inputs\n", generated);

    for (const QDir& dir : folders) {
        long files = 0;
        for (const QString& file : corpusFiles(dir)) {
            QFile f(dir.filePath(file));
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(f.fileName()));
                return 1;
            }
            run(f.readAll());
            ++files;
        }
        std::printf("replayed %ld files of %s\n", files, qPrintable(dir.path()));
    }
    return 0;
}
