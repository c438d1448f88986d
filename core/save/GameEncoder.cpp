/*
 * Turns a Game into the bytes of a .NET binary serialization stream: header, library record, root
 * object, the records it leads to and an end mark. Encode writes the root's members, putting a
 * reference in place of each list and queueing that list's record; a loop then drains the queue,
 * and writing one record can queue more. Queue entries point into the Game being encoded, so it
 * must stay alive and unchanged until Encode returns. EncodeGame uses a new encoder for each call,
 * so ids and the remembered record ids never carry over.
 */
#include "core/save/GameCodec.h"
#include "core/save/GameLayout.h"
#include "core/save/ListTypeNames.h"
#include "formats/nrbf/Writer.h"

#include <deque>

namespace veltrane {

namespace {

/// The capacity of a .NET list after size additions: 0, then 4 doubling.
int32_t ListCapacity(size_t size) {
    if (size == 0) {
        return 0;
    }
    // Five values give 8, since 4 is too small and doubles once; exactly four values stay at 4.
    size_t capacity = 4;
    while (capacity < size) {
        capacity *= 2;
    }
    return static_cast<int32_t>(capacity);
}

// Writes the graph breadth first, as the .NET writer does: an object gets its id when a
// member first refers to it and its record follows once the records queued before it are
// written. Lists that never held a value share one empty array.
class GameEncoder {
public:
    std::vector<uint8_t> Encode(const Game& game) {
        constexpr int32_t rootId = 1;
        // Ids 1 and 2 are taken by the root and the library record, so list and array records
        // start at 3.
        nextId = 3;
        size_t ints = game.onBoardValues.size() + game.deck0.size() + game.deck1.size() + game.deck2.size();
        for (const auto& inner : game.matchScore) {
            // A size estimate only: an inner list of 3 values adds 3 * 2 + 32 = 38, or 304 bytes
            // after the factor of 8 below.
            ints += inner.size() * 2 + 32;
        }
        writer.Reserve(2048 + ints * 8);

        writer.WriteHeader(rootId);
        writer.WriteBinaryLibrary(savelayout::kGameLibraryId, kGameLibraryName);
        writer.WriteClassWithMembersAndTypes(rootId, savelayout::GameMetadata());
        // Values follow the class record without names, so the order from here to deck2type must
        // match kGameMembers and the types in GameMetadata.
        writer.WriteInt32(game.bestScore);
        writer.WriteInt32(game.totalScore);
        WriteReference(Pending{Kind::IntList, 0, &game.onBoardValues, nullptr});
        WriteReference(Pending{Kind::ListList, 0, nullptr, &game.matchScore});
        WriteReference(Pending{Kind::IntList, 0, &game.deck0, nullptr});
        WriteReference(Pending{Kind::IntList, 0, &game.deck1, nullptr});
        WriteReference(Pending{Kind::IntList, 0, &game.deck2, nullptr});
        writer.WriteInt32(game.deck0type);
        writer.WriteInt32(game.deck1type);
        writer.WriteInt32(game.deck2type);

        while (!queue.empty()) {
            // Copied before the pop, because WriteRecord keeps a reference to it while pushing new
            // entries onto the same queue.
            const Pending next = queue.front();
            queue.pop_front();
            WriteRecord(next);
        }
        writer.WriteMessageEnd();
        return writer.Take();
    }

private:
    enum class Kind { IntList, ListList, IntArray, ListArray };

    struct Pending {
        Kind kind;
        int32_t id;
        const std::vector<int32_t>* ints;                // IntList, IntArray (null: the shared empty array)
        const std::vector<std::vector<int32_t>>* lists;  // ListList, ListArray
    };

    // Overwrites the id passed in, which is why callers give 0, and returns the new one so that it
    // can be written as a reference ahead of the record.
    int32_t Queue(Pending pending) {
        pending.id = nextId++;
        queue.push_back(pending);
        return pending.id;
    }

    void WriteReference(Pending pending) { writer.WriteMemberReference(Queue(pending)); }

    void WriteRecord(const Pending& p) {
        switch (p.kind) {
            case Kind::IntList: {
                int32_t items = 0;
                if (p.ints->empty()) {
                    // Ids start at 3, so 0 can mean that no empty list has come up yet. The first
                    // one queues the shared array; later ones reuse its id.
                    if (emptyArrayId == 0) {
                        emptyArrayId = Queue(Pending{Kind::IntArray, 0, nullptr, nullptr});
                    }
                    items = emptyArrayId;
                } else {
                    items = Queue(Pending{Kind::IntArray, 0, p.ints, nullptr});
                }
                // The first List<int> record spells out the class and later ones only name that
                // record's id. The first to leave the queue is onBoardValues, so the remembered id
                // is 3.
                if (listOfIntMetadataId == 0) {
                    listOfIntMetadataId = p.id;
                    writer.WriteSystemClassWithMembersAndTypes(p.id, savelayout::ListOfIntMetadata());
                } else {
                    writer.WriteClassWithId(p.id, listOfIntMetadataId);
                }
                WriteListValues(items, p.ints->size());
                break;
            }
            case Kind::ListList: {
                // Queued once per stream, so the class is written in full without a check. An
                // empty outer list still gets an array record of its own, with capacity 0.
                const int32_t items = Queue(Pending{Kind::ListArray, 0, nullptr, p.lists});
                writer.WriteSystemClassWithMembersAndTypes(p.id, savelayout::ListOfListOfIntMetadata());
                WriteListValues(items, p.lists->size());
                break;
            }
            case Kind::IntArray:
                if (p.ints) {
                    writer.WriteArraySinglePrimitive(p.id, *p.ints, ListCapacity(p.ints->size()));
                } else {
                    writer.WriteArraySinglePrimitive(p.id, {}, 0);
                }
                break;
            case Kind::ListArray: {
                const int32_t capacity = ListCapacity(p.lists->size());
                writer.WriteBinaryArraySingle(p.id, capacity, nrbf::MemberType::SystemClass(savenames::ListOfInt()));
                for (const auto& inner : *p.lists) {
                    WriteReference(Pending{Kind::IntList, 0, &inner, nullptr});
                }
                // Fills the array up to its capacity: 5 inner lists in a capacity of 8 leave a run
                // of 3 nulls, and 4 in 4 leave 0.
                writer.WriteNullRun(capacity - static_cast<int32_t>(p.lists->size()));
                break;
            }
        }
    }

    void WriteListValues(int32_t itemsId, size_t size) {
        writer.WriteMemberReference(itemsId);
        writer.WriteInt32(static_cast<int32_t>(size));  // _size
        writer.WriteInt32(static_cast<int32_t>(size));  // _version: one change per added value
    }

    nrbf::Writer writer;
    std::deque<Pending> queue;
    int32_t nextId = 3;
    int32_t emptyArrayId = 0;
    int32_t listOfIntMetadataId = 0;
};

}  // namespace

std::vector<uint8_t> EncodeGame(const Game& game) { return GameEncoder().Encode(game); }

}  // namespace veltrane
