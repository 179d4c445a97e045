// What the name fields know of the club's driver register: the completion of
// a name being typed and the drivers a typed start fits. Answered from
// memory (a field is typed into while a session counts down); names are
// Windows-1252.
#pragma once

#include <string>
#include <vector>

namespace quen {

class NameRegister {
public:
    virtual ~NameRegister() = default;
    // The rest of the most recent driver's name that starts with typed;
    // empty when none does.
    virtual std::string Completion(const std::string& typed) const = 0;
    // Every driver whose name starts with typed (all for an empty typed),
    // most recent first.
    virtual std::vector<std::string> Matching(const std::string& typed) const = 0;
    // Whether two spellings are one driver by the register's rule.
    virtual bool SameDriver(const std::string& a, const std::string& b) const = 0;
};

} // namespace quen
