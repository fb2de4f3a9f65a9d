/*
 * Joins the version and the content directory's description into two lines; a DataError from the
 * search becomes the second line's text instead of ending the command.
 */
#include "app/VersionReport.h"

#include "app/BuildVersion.h"
#include "content/ContentDirectory.h"
#include "engine/core/DataError.h"

namespace app {

std::string VersionReport() {
  std::string content;
  try {
    content = content::ContentDirectory::ForThisProgram().Describe();
  } catch (const engine::DataError& e) {
    content = std::string("none: ") + e.what();
  }
  return std::string("bulwark ") + BuildVersion() + "\ncontent: " + content;
}

}  // namespace app
