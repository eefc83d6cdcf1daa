// The records' strict readers, from a stored record (a Document of the content store) or from a map form
// (plain JSON with "id"). The first byte selects the record and the form: c, u, l, d, p (user), v (app
// version) read a stored record, the capitals a map form; any other byte picks one by its value.
// A record read either way must read back the same after being written out again.
#include "backend/answer_json.h"
#include "backend/firestore_client.h"
#include "backend/firestore_value.h"
#include "backend/service_error.h"
#include "fuzz_input.h"
#include "models/app_version_model.h"
#include "models/curriculum_model.h"
#include "models/document_model.h"
#include "models/lesson_model.h"
#include "models/unit_model.h"
#include "models/user_model.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace quillmere;
using nlohmann::ordered_json;

namespace {

constexpr std::string_view kinds = "culdpvCULDPV";

void require(bool holds) {
    if (!holds)
        std::abort();
}

// The record written out as the store keeps it and read back.
template <typename Record>
void readsBackFromStore(const StoredDocument& snapshot, const Record& record) {
    StoredDocument written = snapshot;
    written.fields = toTypedFields(record.toJson());
    require(Record::fromSnapshot(written) == record);
}

template <typename Record>
void readStored(const StoredDocument& snapshot) {
    readsBackFromStore(snapshot, Record::fromSnapshot(snapshot));
}

template <typename Record, typename MapForm>
void readMapForm(const ordered_json& map, MapForm mapForm) {
    const Record record = Record::fromMap(map);
    require(Record::fromMap((record.*mapForm)()) == record);
}

void read(char kind, const ordered_json& parsed) {
    if (kind >= 'a' && kind <= 'z') {
        const StoredDocument snapshot = decodeStoredDocument(parsed);
        switch (kind) {
        case 'c':
            return readStored<Curriculum>(snapshot);
        case 'u':
            return readStored<Unit>(snapshot);
        case 'l':
            return readStored<Lesson>(snapshot);
        case 'd':
            return readStored<Document>(snapshot);
        case 'p':
            return readStored<User>(snapshot);
        default:
            AppVersion::fromSnapshot(snapshot);
            return;
        }
    }
    switch (kind) {
    case 'C':
        return readMapForm<Curriculum>(parsed, &Curriculum::curriculumToJson);
    case 'U':
        return readMapForm<Unit>(parsed, &Unit::unitToJson);
    case 'L':
        return readMapForm<Lesson>(parsed, &Lesson::lessonToJson);
    case 'D':
        return readMapForm<Document>(parsed, &Document::docToJson);
    case 'P':
        return readMapForm<User>(parsed, &User::toJson);
    default:
        // The app version has no map form.
        AppVersion::fromSnapshot(decodeStoredDocument(parsed));
        return;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::SelectedInput input = fuzz::selectedInput(data, size);
    const char kind = kinds.find(input.selector) != std::string_view::npos
                          ? input.selector
                          : kinds[static_cast<unsigned char>(input.selector) % kinds.size()];
    const ordered_json parsed = parseAnswerJson<ordered_json>(fuzz::bytesOf(input.rest));
    if (parsed.is_discarded())
        return 0;
    try {
        read(kind, parsed);
    } catch (const RecordFormatError&) {
    } catch (const StoreError&) {
    }
    return 0;
}
