#include <uflgen/formats/mps_format.h>

#include "facility_location_model.h"

namespace uflgen {

namespace {

template <typename AnyInstance>
void AppendRows(TextSink& out, const AnyInstance& instance) {
    out.Append("ROWS\n N cost\n");
    const std::vector<int> serving = ServingCounts(instance);
    for (int client = 1; client <= instance.clientCount; ++client) {
        if (serving[client - 1] == 0) {
            out.Append("* ");
            out.Append(UnservedNote(client));
            out.Append('\n');
        }
        out.Append(" E ");
        AppendServe(out, client);
        out.Append('\n');
    }
    ForEachPair(instance, [&out](int facility, int client, auto) {
        out.Append(" L ");
        AppendPair(out, "link_", facility, client);
        out.Append('\n');
    });
}

// Every column gets its objective entry, zero included, so that each one is declared even where
// it has no other entry; then its entries in the order of the rows.
template <typename AnyInstance>
void AppendColumns(TextSink& out, const AnyInstance& instance) {
    const int decimals = DecimalsOf(instance);
    out.Append("COLUMNS\n");
    for (int facility = 1; facility <= instance.facilityCount(); ++facility) {
        out.Append(' ');
        AppendOpen(out, facility);
        out.Append(" cost ");
        out.AppendDecimal(instance.fixedCosts[facility - 1], decimals);
        out.Append('\n');
        ForEachPairOf(instance, facility, [&out, facility](int, int client, auto) {
            out.Append(' ');
            AppendOpen(out, facility);
            out.Append(' ');
            AppendPair(out, "link_", facility, client);
            out.Append(" -1\n");
        });
    }
    ForEachPair(instance, [&](int facility, int client, auto cost) {
        const auto column = [&] {
            out.Append(' ');
            AppendPair(out, "assign_", facility, client);
            out.Append(' ');
        };
        column();
        out.Append("cost ");
        out.AppendDecimal(cost, decimals);
        out.Append('\n');
        column();
        AppendServe(out, client);
        out.Append(" 1\n");
        column();
        AppendPair(out, "link_", facility, client);
        out.Append(" 1\n");
    });
}

void AppendRightHandSides(TextSink& out, int clients) {
    out.Append("RHS\n");
    for (int client = 1; client <= clients; ++client) {
        out.Append(" rhs ");
        AppendServe(out, client);
        out.Append(" 1\n");
    }
}

void AppendBounds(TextSink& out, int facilities) {
    out.Append("BOUNDS\n");
    for (int facility = 1; facility <= facilities; ++facility) {
        out.Append(" BV bnd ");
        AppendOpen(out, facility);
        out.Append('\n');
    }
}

}  // namespace

template <typename AnyInstance>
void WriteMps(const AnyInstance& instance, TextSink& out) {
    // FREE on the NAME line tells readers that guess between fixed and free MPS (cbc among them)
    // not to guess; readers told the form by the user (glpsol --freemps) pass over it.
    out.Append("* ");
    out.Append(ModelTitle(instance));
    out.Append("\nNAME uflgen FREE\n");
    AppendRows(out, instance);
    AppendColumns(out, instance);
    AppendRightHandSides(out, instance.clientCount);
    AppendBounds(out, instance.facilityCount());
    out.Append("ENDATA\n");
}

template void WriteMps(const Instance&, TextSink&);
template void WriteMps(const FamilyInstance&, TextSink&);

std::string MpsText(const CostMatrix& matrix) { return MpsText(InstanceOfMatrix(matrix)); }

std::string MpsText(const Instance& instance) { return TextOf(WriteMps, instance); }

}  // namespace uflgen
