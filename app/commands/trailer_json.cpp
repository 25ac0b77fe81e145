// The member names follow the record's own field names in snake case; "tinfos" is the filler,
// which later versions of the format use for the name of a font. The decoded members follow the
// raw ones, null where the record's type has no such field. One list of members in order feeds
// both forms, the object and the line, so the two cannot disagree; the line is written as text
// directly by the JSON writer, since a listing of many files spends most of its own time there.
#include "app/commands/trailer_json.h"

#include <cstdio>

#include "app/commands/json_writer.h"
#include "sauce/field_text.h"
#include "trailer/record_decoder.h"

namespace kolvare {
namespace {

std::string Text(std::span<const std::uint8_t> field) {
  return FieldText(field, ControlBytes::Pictured);
}

// Fills the object member by member.
class ObjectSink {
 public:
  explicit ObjectSink(nlohmann::ordered_json& object) : object_(object) {}
  void Text(std::string_view key, std::string_view text) {
    object_[std::string(key)] = std::string(text);
  }
  void Number(std::string_view key, std::uint64_t number) { object_[std::string(key)] = number; }
  void Bool(std::string_view key, bool value) { object_[std::string(key)] = value; }
  void Null(std::string_view key) { object_[std::string(key)] = nullptr; }
  void Numbers(std::string_view key, std::span<const std::uint16_t> numbers) {
    nlohmann::ordered_json& array = object_[std::string(key)] = nlohmann::ordered_json::array();
    for (const std::uint16_t number : numbers) array.push_back(number);
  }
  void Texts(std::string_view key, const std::vector<std::string>& texts) {
    nlohmann::ordered_json& array = object_[std::string(key)] = nlohmann::ordered_json::array();
    for (const std::string& text : texts) array.push_back(text);
  }

 private:
  nlohmann::ordered_json& object_;
};

// Writes the object as the JSON writer does, straight into one line.
class LineSink {
 public:
  explicit LineSink(std::string& line) : line_(line) { line_ = '{'; }
  void Text(std::string_view key, std::string_view text) { PutJsonString(Key(key), text); }
  void Number(std::string_view key, std::uint64_t number) { PutJsonNumber(Key(key), number); }
  void Bool(std::string_view key, bool value) { Key(key) += value ? "true" : "false"; }
  void Null(std::string_view key) { Key(key) += "null"; }
  void Numbers(std::string_view key, std::span<const std::uint16_t> numbers) {
    Key(key) += '[';
    for (std::size_t index = 0; index < numbers.size(); ++index) {
      if (index > 0) line_ += ',';
      PutJsonNumber(line_, numbers[index]);
    }
    line_ += ']';
  }
  void Texts(std::string_view key, const std::vector<std::string>& texts) {
    Key(key) += '[';
    for (std::size_t index = 0; index < texts.size(); ++index) {
      if (index > 0) line_ += ',';
      PutJsonString(line_, texts[index]);
    }
    line_ += ']';
  }
  void End() { line_ += "}\n"; }

 private:
  std::string& Key(std::string_view key) {
    if (line_.size() > 1) line_ += ',';
    line_ += '"';
    line_ += key;
    line_ += "\":";
    return line_;
  }

  std::string& line_;
};

template <class Sink>
void PutMeasure(Sink& sink, std::string_view key, std::optional<std::uint16_t> value) {
  if (value) return sink.Number(key, *value);
  sink.Null(key);
}

template <class Sink>
void PutNameOrNumber(Sink& sink, std::string_view key, std::optional<std::string_view> name,
                     std::uint8_t number) {
  if (name) return sink.Text(key, *name);
  sink.Number(key, number);
}

template <class Sink>
void PutDecoded(Sink& sink, const SauceRecord& record) {
  const DecodedRecord decoded = DecodeRecord(record);
  PutNameOrNumber(sink, "kind", decoded.dataTypeName, record.dataType);
  PutNameOrNumber(sink, "type",
                  decoded.type ? std::optional<std::string_view>(decoded.type->name) : std::nullopt,
                  record.fileType);
  const RecordMeasures& measures = decoded.measures;
  PutMeasure(sink, "width", measures.width);
  PutMeasure(sink, "lines", measures.lines);
  PutMeasure(sink, "height", measures.height);
  PutMeasure(sink, "depth", measures.depth);
  PutMeasure(sink, "colors", measures.colors);
  PutMeasure(sink, "sample_rate", measures.sampleRate);
  if (decoded.flags) {
    sink.Bool("ice", decoded.flags->iceColours);
    const LetterSpacing spacing = decoded.flags->letterSpacing;
    if (spacing == LetterSpacing::EightPixels) {
      sink.Number("letter_spacing", 8);
    } else if (spacing == LetterSpacing::NinePixels) {
      sink.Number("letter_spacing", 9);
    } else {
      sink.Text("letter_spacing", LetterSpacingName(spacing));
    }
    sink.Text("aspect", AspectName(decoded.flags->aspect));
  } else {
    sink.Null("ice");
    sink.Null("letter_spacing");
    sink.Null("aspect");
  }
  if (decoded.font) {
    sink.Text(
        "font",
        Utf8FromCp437(std::span(reinterpret_cast<const std::uint8_t*>(decoded.font->text.data()),
                                decoded.font->text.size()),
                      ControlBytes::Pictured));
  } else {
    sink.Null("font");
  }
  if (decoded.date) return sink.Text("calendar_date", DateText(*decoded.date));
  sink.Null("calendar_date");
}

template <class Sink>
void PutMembers(Sink& sink, const std::string& path, const std::optional<Trailer>& trailer,
                const PackInfo& pack = {}) {
  sink.Text("path", path);
  if (pack.member) {
    sink.Text("archive", pack.member->archive);
    sink.Text("member", pack.member->member.name);
    sink.Text("method", pack.member->member.method);
  }
  if (pack.cover) {
    if (pack.cover->empty()) {
      sink.Null("diz");
    } else {
      sink.Text("diz", *pack.cover);
    }
  }
  sink.Bool("sauce", trailer.has_value());
  if (!trailer) return;
  const SauceRecord& record = trailer->record;
  sink.Text("title", Text(record.title));
  sink.Text("author", Text(record.author));
  sink.Text("group", Text(record.group));
  sink.Text("date", Text(record.date));
  sink.Number("file_size", ReadLittleEndian32(record.fileSize));
  sink.Number("data_type", record.dataType);
  sink.Number("file_type", record.fileType);
  const std::uint16_t tInfo[] = {
      ReadLittleEndian16(record.tInfo1), ReadLittleEndian16(record.tInfo2),
      ReadLittleEndian16(record.tInfo3), ReadLittleEndian16(record.tInfo4)};
  sink.Numbers("tinfo", tInfo);
  sink.Number("flags", record.flags);
  sink.Text("tinfos", Text(record.filler));
  std::vector<std::string> comments;
  comments.reserve(trailer->lines.size());
  for (const CommentLine& line : trailer->lines) comments.push_back(Text(line));
  sink.Texts("comments", comments);
  PutDecoded(sink, record);
}

}  // namespace

const nlohmann::ordered_json& TrailerJson::Object(const std::string& path,
                                                  const std::optional<Trailer>& trailer) {
  object_ = nlohmann::ordered_json::object();
  ObjectSink sink(object_);
  PutMembers(sink, path, trailer);
  return object_;
}

std::string TrailerJson::Line(const std::string& path, const std::optional<Trailer>& trailer,
                              const PackInfo& pack) {
  LineSink sink(line_);
  PutMembers(sink, path, trailer, pack);
  sink.End();
  return line_;  // a copy of the length it has: many lines wait in memory for their turn
}

}  // namespace kolvare
