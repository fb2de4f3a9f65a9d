#pragma once
#include <string>

namespace CLI {
class App;
}

namespace app {

// `bulwark prefs list | get KEY | set KEY int|float|string VALUE | reset --yes`:
// a tester's tool over the game's own preference store.
class PrefsCommand {
 public:
  // Adds the subcommands to the command line.
  void Attach(CLI::App& cli);
  // Whether `prefs` was given.
  bool Chosen() const;
  // Runs the chosen subcommand on the store of the data directory. Returns the exit
  // status: 0 done, 1 the store could not be used or the key is absent, 2 bad arguments.
  int Run(const std::string& dataDirOption) const;

 private:
  CLI::App* prefs_ = nullptr;
  CLI::App* list_ = nullptr;
  CLI::App* get_ = nullptr;
  CLI::App* set_ = nullptr;
  CLI::App* reset_ = nullptr;
  std::string key_;
  std::string type_;
  std::string value_;
  bool yes_ = false;
};

}  // namespace app
