// Texts the rubricator, the relations tab and the ready-made queries take from
// the server: rubric records, relation kinds and the relation format's first
// line, the saved-queries menu, and the lines of a similar-documents format.
// The first byte picks the reader; the rest is split into lines.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "records/record.h"
#include "search/ready_queries.h"
#include "search/relation_query.h"
#include "search/rubricator.h"
#include "station/database_menus.h"
#include "station/message_catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const talum::AnswerList lines = talum::SplitLines(input);
  switch (data[0] % 4) {
    case 0: {
      talum::AnswerList record;
      talum::StoredLineToRec(input, record);
      talum::RubricatorSettings settings;
      settings.level_length = data[0] >> 4;
      talum::RubricOfRecord(record, settings);
      talum::SeeAlsoExpression(record, settings.tag_look);
      talum::FragmentExpression(input, data[0] >> 5);
      break;
    }
    case 1:
      for (const talum::TaggedLine& line : lines) {
        talum::ReadRelationKind(line.text, "CAT");
        talum::ReadRelationExpression(line.text, "CAT");
      }
      break;
    case 2:
      for (const talum::MenuPair& pair : talum::ReadMenuPairs(lines)) talum::ReadSavedQuery(pair.code, pair.text);
      break;
    default: {
      std::vector<std::string> texts;
      for (const talum::TaggedLine& line : lines) texts.push_back(line.text);
      const talum::SimilarityKind kind{"kind", texts.empty() ? "" : texts[0], data[0] >> 2, "F", "$"};
      talum::SimilarDocumentsQuery(kind, texts, talum::MessageCatalogue(), data[0] >> 4);
      break;
    }
  }
  return 0;
}
