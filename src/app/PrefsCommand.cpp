/*
 * Adds a command-line tool that lists, reads, writes or clears the stored preferences. Attach
 * registers the subcommands, the command line is parsed, and if Chosen is true Run carries out the
 * one selected. Run returns 2 for a request refused before the store is opened, 1 for a missing
 * key or a storage error, and 0 otherwise.
 */
#include "app/PrefsCommand.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "app/StartupServices.h"
#include "engine/prefs/PreferenceStore.h"
#include "platform/sqlite/SqliteDatabase.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "platform/storage/StorageError.h"

namespace app {

using engine::PrefValue;

namespace {

std::string Show(const PrefValue& value) {
  switch (engine::TypeOf(value)) {
    case engine::PrefType::Int:
      return fmt::format("{}", std::get<std::int32_t>(value));
    case engine::PrefType::Float:
      // The default format prints the shortest text that reads back as the same float, so a stored
      // 0.1f shows as 0.1.
      return fmt::format("{}", std::get<float>(value));
    case engine::PrefType::String:
      return std::get<std::string>(value);
  }
  return {};
}

// The whole text must be the number; "12abc" and "1e99" as a float are refused.
std::optional<PrefValue> ParseValue(const std::string& type, const std::string& text) {
  if (type == "string") return PrefValue(text);
  if (type == "int") {
    std::int32_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Text such as 2147483648 is out of range and sets ec, while trailing characters show only in
    // end, so both are tested.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return PrefValue(v);
  }
  // For empty text strtof reports no error and stops at the terminator, so it would pass as 0
  // without this check.
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  // strtof sets errno on a range error but does not clear it on success, so an old value would
  // look like a failure.
  errno = 0;
  float f = std::strtof(text.c_str(), &end);
  // "inf" and "nan" parse without an error and are turned away by isfinite.
  if (errno != 0 || *end != '\0' || !std::isfinite(f)) return std::nullopt;
  return PrefValue(f);
}

}  // namespace

// The options write into this object's members during parsing, so it must stay in place until
// then. The subcommand pointers belong to cli, which has to outlive the calls to Chosen and Run.
void PrefsCommand::Attach(CLI::App& cli) {
  prefs_ = cli.add_subcommand("prefs", "Read or change the stored preferences (a tester's tool)");
  prefs_->require_subcommand(1);
  prefs_->fallthrough();
  list_ = prefs_->add_subcommand("list", "Print every stored key with its type and value");
  get_ = prefs_->add_subcommand("get", "Print the value stored under KEY");
  get_->add_option("KEY", key_, "The key (case-sensitive)")->required();
  set_ = prefs_->add_subcommand("set", "Store VALUE under KEY as an int, float or string");
  set_->add_option("KEY", key_, "The key (case-sensitive)")->required();
  // The check stops other type names during parsing, which lets ParseValue treat whatever is
  // neither string nor int as a float.
  set_->add_option("TYPE", type_, "int, float or string")
      ->required()
      ->check(CLI::IsMember({"int", "float", "string"}));
  set_->add_option("VALUE", value_, "The value; put -- before a value that starts with a dash")->required();
  reset_ = prefs_->add_subcommand("reset", "Delete every stored preference");
  reset_->add_flag("--yes", yes_, "Confirm that every stored preference is to be deleted");
  // Options a subcommand does not know are passed up to its parent, so the program's general
  // options may also follow it.
  for (CLI::App* sub : {list_, get_, set_, reset_}) sub->fallthrough();
}

bool PrefsCommand::Chosen() const { return prefs_ && prefs_->parsed(); }

// Needs Attach and a finished parse first, because the subcommand pointers are used without a null
// check.
int PrefsCommand::Run(const std::string& dataDirOption) const {
  std::optional<PrefValue> toSet;
  if (set_->parsed()) {
    toSet = ParseValue(type_, value_);
    if (!toSet) {
      std::fprintf(stderr, "bulwark: prefs set: \"%s\" is not a valid %s value for key \"%s\"\n",
                   value_.c_str(), type_.c_str(), key_.c_str());
      return 2;
    }
  }
  if (reset_->parsed() && !yes_) {
    std::fputs("bulwark: prefs reset deletes every stored preference; add --yes to confirm\n", stderr);
    return 2;
  }

  try {
    OpenedStore opened = OpenPreferenceStore(dataDirOption);
    platform::SqlitePreferenceStore& store = *opened.store;
    std::string file = opened.db->path().string();
    if (list_->parsed()) {
      for (const auto& [key, value] : store.Entries()) {
        fmt::print("{}\t{}\t{}\n", key, engine::PrefTypeName(engine::TypeOf(value)), Show(value));
      }
    } else if (get_->parsed()) {
      const PrefValue* value = store.Find(key_);
      if (!value) {
        std::fprintf(stderr, "bulwark: no key \"%s\" in %s\n", key_.c_str(), file.c_str());
        return 1;
      }
      fmt::print("{}\n", Show(*value));
    } else if (set_->parsed()) {
      // toSet holds a value here, since a failed parse has already returned.
      store.Set(key_, *toSet);
    } else if (reset_->parsed()) {
      // Counted before the deletion, as the store has no entries to count afterwards.
      std::size_t count = store.Entries().size();
      store.DeleteAll();
      fmt::print("deleted {} stored preferences from {}\n", count, file);
    }
  } catch (const platform::StorageError& e) {
    std::fprintf(stderr, "bulwark: %s\n", e.what());
    return 1;
  }
  std::fflush(stdout);
  return 0;
}

}  // namespace app
