// The name fields' view of the driver register: the club's index in memory,
// kept by the database's writer, so no field ever waits on club.db.
#pragma once

#include "club/driver_index.h"
#include "screens/name_register.h"

namespace quen {

class RegisterNames final : public NameRegister {
public:
    explicit RegisterNames(const club::DriverIndex& index) : index_(index) {}

    std::string Completion(const std::string& typed) const override;
    std::vector<std::string> Matching(const std::string& typed) const override;
    bool SameDriver(const std::string& a, const std::string& b) const override;

private:
    const club::DriverIndex& index_;
};

} // namespace quen
