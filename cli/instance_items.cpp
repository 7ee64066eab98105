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

InstanceItems::InstanceItems(const std::vector<std::string>& words, const ReadOptions& options,
                             Ranges ranges) {
    for (const std::string& word : words) {
        try {
            if (ranges == Ranges::Refused) {
                ParseInstanceCode(word);
            }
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
    forEachItem(
        [&](const CodeList& codes) {
            for (std::uint64_t index = 0; index < codes.size(); ++index) {
                onCode(codes[index]);
            }
        },
        onFile);
}

void InstanceItems::forEachItem(
    const std::function<void(const CodeList&)>& onCodes,
    const std::function<void(const std::string&, const Instance&)>& onFile) const {
    for (const Item& item : items_) {
        if (item.codes) {
            onCodes(*item.codes);
        } else {
            onFile(item.file, item.instance);
        }
    }
}

}  // namespace uflgen
