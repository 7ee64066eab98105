#include "instance_items.h"

#include <filesystem>
#include <system_error>

#include "usage_error.h"

namespace uflgen {
namespace {

Instance ReadItemFile(const std::string& file, const ReadOptions& options) {
    try {
        return ReadInstanceFile(file, options);
    } catch (const InstanceReadError& error) {
        throw UsageError(error.what());
    } catch (const std::system_error& error) {
        throw UsageError(error.what());
    } catch (const std::invalid_argument& error) {
        throw UsageError(error.what());
    }
}

}  // namespace

InstanceItems::InstanceItems(const std::vector<std::string>& words, const ReadOptions& options) {
    for (const std::string& word : words) {
        try {
            items_.push_back({CodeList({word}), {}, {}});
        } catch (const std::exception&) {
            std::error_code error;
            if (!std::filesystem::exists(word, error)) {
                throw;
            }
            items_.push_back({std::nullopt, word, ReadItemFile(word, options)});
        }
    }
}

void InstanceItems::forEach(
    const std::function<void(InstanceCode)>& onCode,
    const std::function<void(const std::string&, const Instance&)>& onFile) const {
    for (const Item& item : items_) {
        if (!item.codes) {
            onFile(item.file, item.instance);
            continue;
        }
        for (std::uint64_t index = 0; index < item.codes->size(); ++index) {
            onCode((*item.codes)[index]);
        }
    }
}

}  // namespace uflgen
