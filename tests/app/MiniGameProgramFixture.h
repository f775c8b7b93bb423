// A program-test fixture for the mini-games: runs of the program on named
// documents folders, and the way into a mini-game from the main menu with the
// mouse. Fixed-step runs repeat exactly, so places read from one run's dump
// serve the next run.
#pragma once

#include "ProgramSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class MiniGameProgramFixture : public ::testing::Test {
protected:
    // Runs the script in a documents folder "NAME" (made when missing), at
    // `stepMs` milliseconds a frame.
    int run(const std::string& documents, const std::string& profile, const std::string& script)
    {
        std::filesystem::create_directories(dir_.file(documents));
        const std::string path = dir_.write(documents + ".script.txt", script);
        ProgramRun program = runProgram(dir_, "--headless --profile " + profile + " --fixed-step " +
                                                  std::to_string(stepMs_) + " --documents " + dir_.file(documents) +
                                                  " --trace " + dir_.file(documents + "/t.txt") + " --script " + path);
        err_ = program.err;
        return program.code;
    }
    std::string file(const std::string& name) { return TempDir::read(dir_.file(name)); }
    // A copy of a documents folder under a new name (replacing it).
    void copyDocuments(const std::string& from, const std::string& to)
    {
        std::filesystem::remove_all(dir_.file(to));
        std::filesystem::copy(dir_.file(from), dir_.file(to), std::filesystem::copy_options::recursive);
    }

    // The taps from the main menu to the game's button `gameButton`, found on
    // a copy of the documents (`scratch`). The menu entry stands where its
    // layout puts it (checked against the dump); the game's menu is placed as
    // the screen is laid out, so its button is read from the dump.
    std::string pathIn(const std::string& documents, const std::string& profile, const std::string& aspect,
                       const std::string& start, const std::string& menuEntry, const std::string& gameButton,
                       const std::string& scratch)
    {
        const Point entry = layoutCentre(aspect, "play_menu.xml", menuEntry);
        std::string script = start + "tap " + at(buttonCentre(aspect, "main_menu.xml", "play")) + "\nwait 40\n";
        const std::string probe = script + "dump " + dir_.file(scratch + "/m1.txt") + "\ntap " + at(entry) +
                                  "\nwait 40\ndump " + dir_.file(scratch + "/m2.txt") + "\nquit\n";
        script += "tap " + at(entry) + "\nwait 40\n";
        copyDocuments(documents, scratch);
        EXPECT_EQ(run(scratch, profile, probe), 0) << err_;
        EXPECT_TRUE(dumpCentreIs(file(scratch + "/m1.txt"), menuEntry, entry));
        script += "tap " + centreOf(file(scratch + "/m2.txt"), gameButton) + "\nwait 40\n";
        return script;
    }

    static std::string centreOf(const std::string& dump, const std::string& name)
    {
        float x = 0, y = 0;
        EXPECT_TRUE(dumpCentre(dump, name, x, y)) << "no " << name;
        return at(Point{x, y});
    }

    TempDir dir_;
    std::string err_;
    int stepMs_ = 50;
};
