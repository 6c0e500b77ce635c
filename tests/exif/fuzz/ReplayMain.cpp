// Replays the Exif fuzz target's inputs without libFuzzer, in the normal and
// the sanitizer build: the seeds, every truncation of each and every single
// byte of each set to 0x00, 0xFF and its own value plus one, and the files of
// any folders given (a grown corpus, crashes kept as regression inputs).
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

} // namespace

int main(int argc, char** argv)
{
    long inputs = 0;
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
        inputs += 1 + 4 * seed.size();
    }
    for (int a = 1; a < argc; ++a) {
        const QDir dir(QString::fromLocal8Bit(argv[a]));
        for (const QString& file : dir.entryList(QDir::Files)) {
            QFile f(dir.filePath(file));
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(f.fileName()));
                return 1;
            }
            run(f.readAll());
            ++inputs;
        }
    }
    std::printf("replayed %ld inputs\n", inputs);
    return 0;
}
