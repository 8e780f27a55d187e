#include "platform/scene/wiring.h"

#include <string>

#include "platform/assert.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/services/log.h"

namespace lull {

void Wiring::Missing(const char* typeName) {
  std::string line = component_.ClassName();
  line += " on \"";
  line += component_.object().name();
  line += "\": missing collaborator ";
  line += typeName;
  log_.Write(line);
#ifdef LULL_ASSERTIONS
  // The line itself is the message: a test's log may not reach the console.
  AssertionFailed(__FILE__, __LINE__, "a collaborator its scene must provide", line.c_str());
#endif
}

}  // namespace lull
