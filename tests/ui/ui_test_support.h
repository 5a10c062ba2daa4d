#pragma once
// What the window tests share: recorders for messages and pickers, a program folder made
// current for one test, settings and library files written by the core, and a way to answer
// the next modal dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/game_database.h"
#include "app/settings_file.h"
#include "model/user_interaction.h"
#include "support/test_folder.h"
#include "ui/path_picker.h"
#include "ui/skin_art.h"

namespace qvr::test {

// How long a test waits for what it needs, in milliseconds. A wait ends as soon as it comes, so
// the bound is generous: a sanitizer build on a busy machine is many times slower than a release
// build on a quiet one.
inline constexpr int kPatience = 60000;

// How many different colours `area` of a picture shows (the whole picture when empty): a
// blank area has one, a drawn text or picture many.
inline int colourCount(const QImage& picture, QRect area = {}) {
    if (area.isNull()) area = picture.rect();
    area &= picture.rect();
    std::set<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) colours.insert(picture.pixel(x, y));
    return int(colours.size());
}

// The area a child widget covers in a picture of `top`.
inline QRect areaOf(const QWidget* top, const QWidget* child) {
    return QRect(child->mapTo(top, QPoint(0, 0)), child->size());
}

struct Message {
    std::string text;
    std::string caption;
    bool operator==(const Message&) const = default;
};

inline void PrintTo(const Message& m, std::ostream* out) {
    *out << '"' << m.text << "\" / \"" << m.caption << '"';
}

class RecordingMessages : public MessageSink {
public:
    void showMessage(const std::string& text, const std::string& caption) override {
        shown.push_back({text, caption});
    }
    bool askYesNo(const std::string& text, const std::string& caption) override {
        asked.push_back({text, caption});
        return false;
    }
    std::vector<Message> shown;
    std::vector<Message> asked;
};

// Answers the pickers from a script: each answer is a path, or nothing for Cancel.
class ScriptedPicker : public PathPicker {
public:
    std::optional<std::string> chooseFile(QWidget*, const QString& title, const QString& filter,
                                          const std::string& startFolder) override {
        titles.push_back(title.toStdString() + " | " + filter.toStdString());
        starts.push_back(startFolder);
        return next();
    }
    std::optional<std::string> chooseFolder(QWidget*, const QString& title,
                                            const std::string& startFolder) override {
        titles.push_back(title.toStdString());
        starts.push_back(startFolder);
        return next();
    }
    bool isCdRomDrive(const std::string& path) override { return cdRoms.count(path) > 0; }

    std::deque<std::optional<std::string>> answers;
    std::set<std::string> cdRoms;
    std::vector<std::string> titles;
    std::vector<std::string> starts;

private:
    std::optional<std::string> next() {
        if (answers.empty()) return {};
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Makes a folder the current working folder for the life of the object.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::string& folder) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }

private:
    std::filesystem::path previous_;
};

// The settings of a configured program living in `home`.
inline SettingsFileContents configuredSettings(const std::string& home) {
    SettingsFileContents config;
    applyFirstRunDefaults(home, config);
    return config;
}

inline void writeSettingsFile(const std::string& home, SettingsFileContents config,
                              int selectedIndex = 0) {
    ASSERT_TRUE(writeSettings(home + "/qvr.cfg", config, selectedIndex).ok());
}

// The colours the default skin gives at the first start, which qvr.cfg keeps from then on.
inline ColourScheme defaultSkinColours() {
    ColourScheme scheme;
    for (const SkinFile& file : drawDefaultSkin())
        if (file.name == "colours.dat" && file.data.size() == scheme.bytes.size())
            std::copy(file.data.begin(), file.data.end(), scheme.bytes.begin());
    return scheme;
}

// A game as the scan would record it; `country` 0 is Japanese.
inline std::unique_ptr<RomInfo> makeGame(const std::string& fileName, uint8_t country,
                                         const std::string& memberName = "") {
    auto game = std::make_unique<RomInfo>();
    game->fileName = fileName;
    game->memberName = memberName;
    game->imageSize = 1048576;
    game->sizeMegabits = 8;
    game->header.country = country;
    const std::string title = "GAME " + fileName.substr(0, fileName.find('.'));
    for (size_t i = 0; i < title.size() && i < game->header.title.size(); ++i)
        game->header.title[i] = uint8_t(toupper(static_cast<unsigned char>(title[i])));
    return game;
}

// A game whose every panel value is the longest its description table has: the widest title,
// the longest licensee name, region, cartridge type and sizes, a BAD checksum.
inline std::unique_ptr<RomInfo> longestTextsGame(const std::string& fileName) {
    auto game = makeGame(fileName, 2);  // "Europe, Australia, Oceania & Asia (PAL)"
    game->header.title.fill('W');
    game->header.licensee = 0xEE;  // "IGS (Information Global Service) Corp."
    game->imageSize = game->storedSize = 4294967295u;
    game->isCompressed = game->hasCopierHeader = 1;
    game->header.mapMode = 0x31;   // FastROM, HiROM
    game->header.romType = 0x34;   // "ROM, RAM, Save RAM and SA-1 chip"
    game->header.romSizeCode = 0;  // "Invalid size (Actual - 255 MegaBits)"
    game->sizeMegabits = 255;
    game->header.sramSizeCode = 7;  // "1024 KiloBits (128 KiloBytes)"
    game->header.version = 255;
    game->header.checksum = 0xFFFF;
    game->computedChecksum = 0;
    return game;
}

inline void writeLibraryFile(const std::string& home, GameLibrary library) {
    ASSERT_TRUE(saveLibrary(home + "/qvr.dat", library, GameOptions{}).ok());
}

// Runs `action` on the next modal dialog that opens within a few seconds.
inline void onNextModal(std::function<void(QWidget*)> action) {
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, action = std::move(action)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && clock->elapsed() < 5000) return;
        timer->stop();
        timer->deleteLater();
        delete clock;
        if (modal) action(modal);
    });
    timer->start(10);
}

}  // namespace qvr::test
