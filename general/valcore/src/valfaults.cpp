/*
 * Keeps a list of named steps that are to fail with a chosen error number, a set number of times
 * or always; anyArmed tells whether the list holds any.
 */
#include "valfaults.h"

#include <string>
#include <vector>

#include "rt/error.h"
#include "rt/lasting.h"

namespace valcore::faults {

namespace {
struct Armed {
    std::u16string step;
    int32_t errorNumber;
    int32_t times;
};
std::vector<Armed>& armed() {
    static auto* const list = rt::lasting<std::vector<Armed>>();
    return *list;
}
}  // namespace

bool detail::anyArmed = false;

void arm(std::u16string_view step, int32_t errorNumber, int32_t times) {
    if (errorNumber <= 0 || times == 0 || times < always) rt::raise(5);
    auto& list = armed();
    // Arming a step again replaces its earlier entry, count included.
    std::erase_if(list, [&](const Armed& a) { return a.step == step; });
    list.push_back({std::u16string(step), errorNumber, times});
    detail::anyArmed = true;
}

void disarm() {
    armed().clear();
    detail::anyArmed = false;
}

void detail::fire(std::u16string_view step) {
    auto& list = armed();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->step != step) continue;
        // Copied first, because the entry may be erased before the error is raised.
        const int32_t number = it->errorNumber;
        if (it->times != always && --it->times == 0) list.erase(it);
        anyArmed = !list.empty();
        rt::raise(number);
    }
}

}  // namespace valcore::faults
