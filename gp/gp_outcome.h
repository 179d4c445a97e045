// What a GP file operation reports: done, refused by a rule (with the language
// keys of the refusal), or failed to read or write the file.
#pragma once

#include <string>
#include <utility>

namespace quen::gp {

struct Outcome {
    enum class Status { Done, Refused, Failed };
    Status status = Status::Done;
    std::string refusal; // frase_ key of the refused action: "frase_delete_deny", ...
    std::string reason;  // frase_ key of why, when there is one: "frase_race_started", ...
    std::string error;   // file error text
    std::string number;  // what an addition was numbered (a new driver, a new race)

    bool Done() const { return status == Status::Done; }
    bool Refused() const { return status == Status::Refused; }
    static Outcome Ok() { return {}; }
    static Outcome Refuse(std::string refusal, std::string reason = {})
    {
        return {Status::Refused, std::move(refusal), std::move(reason), {}, {}};
    }
    static Outcome Fail(std::string error) { return {Status::Failed, {}, {}, std::move(error), {}}; }
    static Outcome Added(std::string number) { return {Status::Done, {}, {}, {}, std::move(number)}; }
};

// The message box text of a refusal, from the current language:
// with a reason: upper(refusal) CR upper(reason) CR "[ENTER]";
// without:       CR upper(refusal) " [ENTER]".
std::string RefusalMessage(const Outcome& outcome);

} // namespace quen::gp
