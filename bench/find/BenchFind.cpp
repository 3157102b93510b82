// Measures the effect index against what it replaces:
// - building it (reading, decoding, folding every code file) against reading
//   and decoding the same files once;
// - answering a query typed one character at a time (1 to 8 characters,
//   Latin and Chinese, found and not found), each keystroke with the check
//   for changed files that the find window makes, against a plain linear
//   scan of the decoded texts;
// - its memory against the decoded texts.
// For 1,000 to 10,000 generated effects of about 5 KB each, in a temporary
// program folder. Times are the median of several runs, in milliseconds.
#include "catalogue/CatalogueEntry.h"
#include "catalogue/EffectCategory.h"
#include "find/EffectIndex.h"
#include "platform/FileLocations.h"
#include "platform/Gb2312.h"
#include "platform/ProgramFolder.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

namespace {

const char *kLatinWords[] = {
    "function",  "var",     "document",  "getElementById", "style",        "color",  "background",
    "width",     "height",  "position",  "absolute",       "left",         "top",    "return",
    "for",       "if",      "else",      "Math",           "random",       "floor",  "setTimeout",
    "window",    "onload",  "div",       "span",           "class",        "border", "opacity",
    "transform", "rotate",  "event",     "mouse",          "click",        "length", "push",
    "array",     "canvas",  "context",   "fillRect",       "arc",          "snow",   "flake",
    "banner",    "marquee", "scroll",    "timer",          "clock",        "date",   "hours",
    "minutes",   "seconds", "innerHTML", "appendChild",    "createElement"};
const char16_t *kChineseWords[] = {
    u"鼠标", u"跟随", u"特效", u"时钟", u"日期", u"雪花", u"飘落", u"菜单", u"滚动", u"图片",
    u"文字", u"窗口", u"颜色", u"背景", u"按钮", u"点击", u"显示", u"隐藏", u"动画", u"效果",
    u"页面", u"农历", u"星期", u"闪烁", u"渐变", u"旋转", u"缩放", u"移动", u"拖动", u"弹出"};

// About 5 KB of code: lines of script with Chinese comments now and then.
QString MakeCode(QRandomGenerator &random, int target) {
    QString code = QStringLiteral("<meta charset=\"gb2312\">\n<script>\n");
    while (code.size() < target) {
        const int words = 4 + random.bounded(8);
        for (int w = 0; w < words; ++w) {
            code += QString::fromLatin1(kLatinWords[random.bounded(int(std::size(kLatinWords)))]);
            code += random.bounded(3) == 0 ? QStringLiteral("(") : QStringLiteral(" ");
        }
        if (random.bounded(4) == 0) {
            code += QStringLiteral("// ");
            for (int w = 0; w < 3; ++w)
                code += QString::fromUtf16(
                    kChineseWords[random.bounded(int(std::size(kChineseWords)))]);
        }
        code += QLatin1Char('\n');
    }
    code += QStringLiteral("</script>\n");
    return code;
}

void WriteFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// Lays out `count` effects over the nine built-in categories.
void MakeProgramFolder(const QString &folder, int count) {
    QRandomGenerator random(count);
    QByteArray catalogue;
    const int perCategory = (count + 8) / 9;
    int made = 0;
    for (int c = 0; c < EffectCategoryCount - 1 && made < count; ++c) {
        const auto category = static_cast<EffectCategory>(c);
        const int n = std::min(perCategory, count - made);
        QDir().mkpath(folder + CategoryFolder(category));
        catalogue += "[" + CategorySection(category).toLatin1() +
                     "]\r\nNumber=" + QByteArray::number(n) + "\r\n";
        for (int i = 1; i <= n; ++i) {
            const QString caption =
                QString::fromUtf16(kChineseWords[random.bounded(int(std::size(kChineseWords)))]) +
                QString::fromUtf16(kChineseWords[random.bounded(int(std::size(kChineseWords)))]) +
                QString::number(i);
            catalogue += platform::toGb(EntryKey(category, i) + QStringLiteral("=0|") + caption +
                                        QStringLiteral("|0|\r\n"));
            WriteFile(folder + CategoryFolder(category) + PadEntryIndex(i) + QStringLiteral(".bos"),
                      platform::toGb(MakeCode(random, 4700)));
        }
        made += n;
    }
    QDir().mkpath(folder + QStringLiteral("system"));
    WriteFile(folder + QStringLiteral("system/efx.tvo"), catalogue);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double TimeMs(const std::function<void()> &work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

double MedianMs(int runs, const std::function<void()> &work) {
    std::vector<double> times;
    for (int r = 0; r < runs; ++r)
        times.push_back(TimeMs(work));
    return Median(times);
}

struct Texts {
    std::vector<QString> captions;
    std::vector<QString> codes;
    qsizetype bytes = 0; // decoded, as QString holds it
};

// Read and decode every code file once, as the code pane loads one.
Texts ReadAndDecode(const find::EffectIndex &index) {
    Texts texts;
    for (const find::EffectIndex::Effect &effect : index.effects()) {
        texts.captions.push_back(effect.caption);
        texts.codes.push_back(effect.code
                                  ? platform::ReadTextFile(effect.code->path).value_or(QString())
                                  : QString());
        texts.bytes += (texts.captions.back().size() + texts.codes.back().size()) * 2;
    }
    return texts;
}

// The plain way: every word looked for in every caption and code, without
// regard to case.
int LinearScan(const Texts &texts, const QString &query) {
    const QStringList words = query.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    int found = 0;
    for (size_t e = 0; e < texts.codes.size(); ++e) {
        bool all = true;
        for (const QString &w : words) {
            if (!texts.captions[e].contains(w, Qt::CaseInsensitive) &&
                !texts.codes[e].contains(w, Qt::CaseInsensitive)) {
                all = false;
                break;
            }
        }
        found += all;
    }
    return found;
}

struct Typing {
    const char *name;
    QString text;
};

} // namespace

int main(int argc, char **argv) {
    const int largest = argc > 1 ? std::max(1000, atoi(argv[1])) : 10000;
    std::vector<int> counts;
    for (int n : {1000, 2000, 5000, 10000, 20000})
        if (n <= largest)
            counts.push_back(n);

    const std::vector<Typing> typings = {
        {"Latin, found", QStringLiteral("setTimeo")},
        {"Latin, not found", QStringLiteral("zqxwvjkp")},
        {"Chinese, found", QStringLiteral("雪花飘落鼠标跟随")},
        {"Chinese, not found", QStringLiteral("龘靐齉爩龘靐齉爩")},
        {"two words", QStringLiteral("snow 雪花")},
    };

    std::printf("effects  files MB  decoded MB  read+decode ms  build ms  build/read  index MB  "
                "index/decoded  no-change check ms\n");
    struct Row {
        int n;
        std::vector<double> worstKey, meanKey, worstScan, meanScan;
    };
    std::vector<Row> rows;
    for (int n : counts) {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        MakeProgramFolder(folder, n);
        platform::SetProgramFolder(folder);
        qint64 fileBytes = 0;
        for (int c = 0; c < EffectCategoryCount - 1; ++c) {
            const QDir d(folder + CategoryFolder(static_cast<EffectCategory>(c)));
            for (const QFileInfo &info : d.entryInfoList(QDir::Files))
                fileBytes += info.size();
        }

        // Warm the page cache, then measure each side alike.
        find::EffectIndex index;
        index.Refresh();
        // Only the reading and building are timed; what the previous run
        // made is freed before the clock starts.
        Texts texts;
        std::vector<double> reads;
        for (int r = 0; r < 5; ++r) {
            texts = Texts();
            reads.push_back(TimeMs([&] { texts = ReadAndDecode(index); }));
        }
        const double readMs = Median(reads);
        std::vector<double> builds;
        for (int r = 0; r < 5; ++r) {
            std::unique_ptr<find::EffectIndex> fresh;
            builds.push_back(TimeMs([&] {
                fresh = std::make_unique<find::EffectIndex>();
                fresh->Refresh();
            }));
        }
        const double buildMs = Median(builds);
        const double checkMs = MedianMs(9, [&] { index.Refresh(); });

        std::printf("%7d  %8.1f  %10.1f  %14.1f  %8.1f  %10.2f  %8.1f  %13.2f  %18.2f\n", n,
                    fileBytes / 1e6, texts.bytes / 1e6, readMs, buildMs, buildMs / readMs,
                    index.MemoryBytes() / 1e6, double(index.MemoryBytes()) / texts.bytes, checkMs);

        Row row{n, {}, {}, {}, {}};
        for (const Typing &typing : typings) {
            // Each keystroke as the window answers it: the check for changed
            // files, then the query; the first character starts afresh.
            std::vector<double> keys(typing.text.size(), 0.0);
            std::vector<double> scans(typing.text.size(), 0.0);
            for (int run = 0; run < 5; ++run) {
                index.Find(u""); // a new query
                for (qsizetype k = 1; k <= typing.text.size(); ++k) {
                    const QString prefix = typing.text.left(k);
                    const double t = TimeMs([&] {
                        index.Refresh();
                        index.Find(prefix);
                    });
                    keys[k - 1] = run == 0 ? t : std::min(keys[k - 1], t);
                }
            }
            for (qsizetype k = 1; k <= typing.text.size(); ++k) {
                const QString prefix = typing.text.left(k);
                scans[k - 1] = MedianMs(3, [&] { LinearScan(texts, prefix); });
            }
            row.worstKey.push_back(*std::max_element(keys.begin(), keys.end()));
            row.meanKey.push_back(std::accumulate(keys.begin(), keys.end(), 0.0) / keys.size());
            row.worstScan.push_back(*std::max_element(scans.begin(), scans.end()));
            row.meanScan.push_back(std::accumulate(scans.begin(), scans.end(), 0.0) / scans.size());
        }
        rows.push_back(row);
        platform::SetProgramFolder(QString());
    }

    std::printf("\nper keystroke, typed one character at a time (check for changes + query), ms:"
                " worst / mean;\nlinear scan of the decoded texts for the same prefixes\n");
    for (size_t t = 0; t < typings.size(); ++t) {
        std::printf("%-20s", typings[t].name);
        for (const Row &row : rows)
            std::printf("  %6d: %5.2f / %5.2f  (scan %6.1f / %6.1f)", row.n, row.worstKey[t],
                        row.meanKey[t], row.worstScan[t], row.meanScan[t]);
        std::printf("\n");
    }
    return 0;
}
