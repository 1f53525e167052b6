// Commands A, B, N, O and L: registration, keep-alive, the highest MFN, server files.
#include "net/answer_reshape.h"
#include "net/command_request.h"
#include "net/commands.h"

namespace talum {
namespace {

std::string FileAddress(int path_code, std::string_view database, std::string_view separator,
                        std::string_view file_name) {
  std::string address = std::to_string(path_code);
  address += '.';
  address += database;
  address += separator;
  address += file_name;
  return address;
}

}  // namespace

int RegisterClient(ExchangeEngine& engine, std::string_view user, std::string_view password,
                   std::string_view workstation, AnswerList& answer) {
  return RunCommand(
      engine,
      [&] {
        // Sequence, workstation and credentials are set inside the command, before CommandRequest
        // builds the header, so the A request goes out with sequence number 1.
        engine.ResetSequence();
        engine.SetWorkstation(workstation);
        engine.SetCredentials(user, password);
        CommandRequest request(engine, 'A');
        request.Line(user).Line(password);
        return engine.Exchange(request.Take(), answer);
      },
      /*check_busy=*/false);
}

int ConnectAndRegister(ExchangeEngine& engine, std::string_view host, std::string_view port,
                       std::string_view workstation, AnswerList& answer,
                       std::string_view password, std::string_view user) {
  // SetServer runs outside the busy frame, so the server changes even when registration then
  // fails; the profile reshaping happens only after success.
  engine.SetServer(host, port, workstation);
  const int result = RegisterClient(engine, user, password, workstation, answer);
  if (result == kExchangeOk) ReshapeRegistration(answer);
  return result;
}

int UnregisterClient(ExchangeEngine& engine, std::string_view user, AnswerList& answer) {
  return RunCommand(engine, [&] {
    CommandRequest request(engine, 'B');
    request.Line(user);
    return engine.Exchange(request.Take(), answer);
  });
}

int NoOperation(ExchangeEngine& engine, AnswerList& answer) {
  return RunCommand(engine, [&] {
    CommandRequest request(engine, 'N');
    return engine.Exchange(request.Take(), answer);
  });
}

int GetMaxMfn(ExchangeEngine& engine, std::string_view database, AnswerList& answer) {
  return RunCommand(engine, [&] {
    CommandRequest request(engine, 'O');
    request.Line(database);
    return engine.Exchange(request.Take(), answer);
  });
}

int ReadServerFile(ExchangeEngine& engine, int path_code, std::string_view database,
                   std::string_view file_name, AnswerList& answer) {
  return RunCommand(engine, [&] {
    CommandRequest request(engine, 'L');
    request.Line(FileAddress(path_code, database, ".", file_name));
    // The engine leaves `answer` unfilled; ServerFileLines rebuilds it from the first result line,
    // reusing the strings already in the list.
    const int result = engine.Exchange(request.Take(), answer, /*fill_answer=*/false);
    if (result == kExchangeOk) ServerFileLines(engine.FirstResultLine(), answer);
    return result;
  });
}

int ReadServerBinaryFile(ExchangeEngine& engine, int path_code, std::string_view database,
                         std::string_view file_name, AnswerList& answer) {
  return RunCommand(engine, [&] {
    CommandRequest request(engine, 'L');
    request.Line(FileAddress(path_code, database, ".@", file_name));
    // The answer is not reshaped; the file's bytes come from engine.BinaryResult().
    return engine.Exchange(request.Take(), answer);
  });
}

int ReadServerFiles(ExchangeEngine& engine, const AnswerList& file_addresses, AnswerList& answer) {
  return RunCommand(engine, [&] {
    CommandRequest request(engine, 'L');
    // Each address goes as its own line, as given; an empty list sends the header alone.
    for (const TaggedLine& file_address : file_addresses) request.Line(file_address.text);
    return engine.Exchange(request.Take(), answer);
  });
}

}  // namespace talum
