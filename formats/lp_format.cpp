#include <uflgen/formats/lp_format.h>

#include "facility_location_model.h"

namespace uflgen {

namespace {

constexpr int TermsPerLine = 8;

// The format has no empty sum and no empty constraint section: a model without columns (an
// instance without facilities) writes its empty sums with this column, and one without rows (an
// instance without clients) gets a row of this name that every solution meets.
constexpr std::string_view StandIn = "nothing";

// A sum written term by term as "3000 open_1 + assign_1_4 - open_2", wrapping long sums, each
// coefficient at the decimals given and left out where it is 1.
class Sum {
public:
    Sum(TextSink& out, std::string_view standIn) : out_(out), standIn_(standIn) {}

    // Writes the term's separator, sign and coefficient; its column's name follows.
    void Term(ScaledCost coefficient, int decimals) {
        if (terms_ > 0) {
            out_.Append(terms_ % TermsPerLine == 0 ? "\n   " : " ");
            out_.Append(coefficient < 0 ? "- " : "+ ");
        } else if (coefficient < 0) {
            out_.Append("- ");
        }
        const ScaledCost magnitude = coefficient < 0 ? -coefficient : coefficient;
        if (decimals != 0 || magnitude != 1) {
            out_.AppendDecimal(magnitude, decimals);
            out_.Append(' ');
        }
        ++terms_;
    }

    // An empty sum is written as a zero multiple of the stand-in column.
    void End() {
        if (terms_ == 0) {
            out_.Append("0 ");
            out_.Append(standIn_);
        }
    }

private:
    TextSink& out_;
    std::string_view standIn_;
    int terms_ = 0;
};

void AppendComment(TextSink& out, const std::string& text) {
    out.Append("\\ ");
    out.Append(text);
    out.Append('\n');
}

template <typename AnyInstance>
void AppendObjective(TextSink& out, const AnyInstance& instance, std::string_view standIn) {
    const int decimals = DecimalsOf(instance);
    out.Append("Minimize\n cost: ");
    Sum sum(out, standIn);
    for (int facility = 1; facility <= instance.facilityCount(); ++facility) {
        if (const ScaledCost cost = instance.fixedCosts[facility - 1]; cost != 0) {
            sum.Term(cost, decimals);
            AppendOpen(out, facility);
        }
    }
    ForEachPair(instance, [&](int facility, int client, auto cost) {
        if (cost != 0) {
            sum.Term(cost, decimals);
            AppendPair(out, "assign_", facility, client);
        }
    });
    sum.End();
    out.Append('\n');
}

template <typename AnyInstance>
void AppendConstraints(TextSink& out, const AnyInstance& instance, std::string_view standIn) {
    out.Append("Subject To\n");
    const std::vector<int> serving = ServingCounts(instance);
    for (int client = 1; client <= instance.clientCount; ++client) {
        if (serving[client - 1] == 0) {
            AppendComment(out, UnservedNote(client));
        }
        out.Append(' ');
        AppendServe(out, client);
        out.Append(": ");
        Sum sum(out, standIn);
        for (int facility = 1; facility <= instance.facilityCount(); ++facility) {
            if (IsAvailable(instance, instance.cost(facility, client))) {
                sum.Term(1, 0);
                AppendPair(out, "assign_", facility, client);
            }
        }
        sum.End();
        out.Append(" = 1\n");
    }
    ForEachPair(instance, [&](int facility, int client, auto) {
        out.Append(' ');
        AppendPair(out, "link_", facility, client);
        out.Append(": ");
        AppendPair(out, "assign_", facility, client);
        out.Append(" - ");
        AppendOpen(out, facility);
        out.Append(" <= 0\n");
    });
    if (instance.clientCount == 0) {
        out.Append(' ');
        out.Append(StandIn);
        out.Append(": 0 ");
        out.Append(standIn);
        out.Append(" >= 0\n");
    }
}

void AppendBinaries(TextSink& out, int facilities) {
    out.Append("Binaries\n");
    for (int facility = 1; facility <= facilities; ++facility) {
        out.Append(' ');
        AppendOpen(out, facility);
        if (facility % TermsPerLine == 0 || facility == facilities) {
            out.Append('\n');
        }
    }
}

}  // namespace

template <typename AnyInstance>
void WriteLp(const AnyInstance& instance, TextSink& out) {
    // The first column, or the stand-in where there is none.
    const std::string_view standIn = instance.facilityCount() == 0 ? StandIn : "open_1";
    AppendComment(out, ModelTitle(instance));
    AppendObjective(out, instance, standIn);
    AppendConstraints(out, instance, standIn);
    AppendBinaries(out, instance.facilityCount());
    out.Append("End\n");
}

template void WriteLp(const Instance&, TextSink&);
template void WriteLp(const FamilyInstance&, TextSink&);

std::string LpText(const CostMatrix& matrix) { return LpText(InstanceOfMatrix(matrix)); }

std::string LpText(const Instance& instance) { return TextOf(WriteLp, instance); }

}  // namespace uflgen
