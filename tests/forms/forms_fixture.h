#pragma once

#include <filesystem>
#include <string>

#include "fake_platform.h"
#include "forms/allocation_setup_form.h"
#include "forms/choice_of_loci_form.h"
#include "forms/cumulative_sequence_form.h"
#include "forms/main_form.h"
#include "support/test_files.h"

namespace kivra::test {

// Three loci, four parents, three offspring: a run that passes every setup check.
inline constexpr const char* LociText = "A\nB\nC\n";
inline constexpr const char* ParentsText =
    "P1 100102 200204 300302\n"
    "P2 104106 202206 304306\n"
    "P3 100104 200202 302306\n"
    "P4 102106 204206 300304\n";
inline constexpr const char* OffspringText =
    "O1 100104 200202 300304\n"
    "O2 102106 204206 302306\n"
    "O3 000000 200206 300306\n";

// Runs in a fresh working folder holding the files above (project folders are made there), with the
// program started and past its credits form.
class FormsFixture {
  public:
    FormsFixture() : previous_(std::filesystem::current_path()) {
        dir_.write("loci.txt", LociText);
        dir_.write("parents.txt", ParentsText);
        dir_.write("males.txt", ParentsText);
        dir_.write("females.txt", ParentsText);
        dir_.write("offspring.txt", OffspringText);
        std::filesystem::current_path(dir_.path());
        app.start();
        app.credits().press("ok");
        platform.log.clear();
    }
    ~FormsFixture() { std::filesystem::current_path(previous_); }
    FormsFixture(const FormsFixture&) = delete;
    FormsFixture& operator=(const FormsFixture&) = delete;

    const TempDir& dir() const { return dir_; }
    forms::MainForm& main() { return app.mainForm(); }
    forms::AllocationSetupForm& setup() { return *app.mainForm().setupForm(); }
    // The follow-on forms of a mode (by default of the mode opened last).
    forms::ChoiceOfLociForm& choice() { return choice(sexed_); }
    forms::ChoiceOfLociForm& choice(bool sexed) { return *main().allocationForms().choice(sexed); }
    forms::CumulativeSequenceForm& sequence() { return sequence(sexed_); }
    forms::CumulativeSequenceForm& sequence(bool sexed) { return *main().allocationForms().sequence(sexed); }

    void open(bool sexed = false, const std::string& project = "P") {
        sexed_ = sexed;
        main().edit("projectName", project);
        main().press(sexed ? "allocationSexed" : "allocationNonSexed");
    }
    void fillFiles() {
        if (setup().sexed()) {
            setup().edit("maleParentsFile", "males.txt");
            setup().edit("femaleParentsFile", "females.txt");
        } else {
            setup().edit("parentsFile", "parents.txt");
        }
        setup().edit("offspringFile", "offspring.txt");
        setup().edit("lociFile", "loci.txt");
    }
    // Opens the mode and confirms its setup form with valid files: the choice of loci is shown.
    void reachChoice(bool sexed = false, const std::string& project = "P") {
        open(sexed, project);
        fillFiles();
        setup().press("ok");
    }

  private:
    TempDir dir_;
    std::filesystem::path previous_;
    bool sexed_ = false;

  public:
    FakePlatform platform;
    forms::Application app{platform};
};

}  // namespace kivra::test
