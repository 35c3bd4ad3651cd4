// The configuration of zrm48d: a full file read key by key, and every kind
// of refusal naming its line.

#include "gateway/gateway_config.h"

#include <gtest/gtest.h>

#include "gateway/gateway_summary.h"
#include "gateway/modbus_request.h"

namespace zrm::test {
namespace {

constexpr const char* kFull = R"(; the cabinet's gateway
[GATEWAY]
Prefix=plant/zrm   ; two levels
PollMs=500
OfflineAfter=4
TimeOutMs=300
Attempts=3

[MQTT]
Host=broker.local
Port=8883
User=gw
Password=secret
CAFile=/etc/ca.pem
Discovery=1
Retain=1

[MODBUS]
Listen=0.0.0.0:502

[LINE2]
Device=tcp://10.0.0.5:4001
Speed=19200
Addresses=7
UnitOffset=100

[line1]
device=/dev/ttyUSB0
Addresses=1-3, 9
Units=1:bar, °C ;3:kPa;; 9:,м³/ч
RS485=1

[WRITE]
Allow=1
Parameters=ch1_th1, ch2_his2,ch1_th1

[HISTORY]
Database=postgresql://zrm_writer:secret@db.plant.local:5432/plant
)";

TEST(GatewayConfig, ReadsEveryKeyAndOrdersLinesByNumber) {
  GatewayConfig c;
  ConfigError error;
  ASSERT_TRUE(ParseGatewayConfig(kFull, c, error)) << error.line << ": " << error.message;
  EXPECT_EQ(c.prefix, "plant/zrm");
  EXPECT_EQ(c.timing.poll_ms, 500u);
  EXPECT_EQ(c.timing.offline_after, 4u);
  EXPECT_EQ(c.timing.timeout_ms, 300u);
  EXPECT_EQ(c.timing.attempts, 3u);
  ASSERT_TRUE(c.mqtt);
  EXPECT_EQ(c.mqtt->host, "broker.local");
  EXPECT_EQ(c.mqtt->port, 8883);
  EXPECT_EQ(c.mqtt->password, "secret");
  EXPECT_EQ(c.mqtt->ca_file, "/etc/ca.pem");
  EXPECT_TRUE(c.mqtt->discovery);
  EXPECT_TRUE(c.mqtt->retain);
  ASSERT_TRUE(c.modbus);
  EXPECT_EQ(c.modbus->host, "0.0.0.0");
  EXPECT_EQ(c.modbus->port, 502);
  ASSERT_EQ(c.lines.size(), 2u);
  EXPECT_EQ(c.lines[0].bus.device, "/dev/ttyUSB0");
  EXPECT_EQ(c.lines[0].bus.speed, 9600);
  EXPECT_EQ(c.lines[0].bus.addresses, (std::vector<std::uint32_t>{1, 2, 3, 9}));
  EXPECT_EQ(c.lines[1].bus.speed, 19200);
  EXPECT_EQ(c.lines[1].unit_offset, 100u);
  // ";" separates Units' instruments rather than starting a comment.
  EXPECT_EQ(c.lines[0].units, (std::map<std::uint32_t, ChannelUnits>{
                                  {1, {"bar", "°C"}}, {3, {"kPa", ""}}, {9, {"", "м³/ч"}}}));
  EXPECT_TRUE(c.lines[1].units.empty());
  EXPECT_TRUE(c.lines[0].bus.modes.rs485);
  EXPECT_FALSE(c.lines[1].bus.modes.rs485);
  EXPECT_EQ(c.write.parameters,
            (std::vector<BusParameter>{BusParameter::kCh1Th1, BusParameter::kCh2His2}));
  EXPECT_TRUE(WriteAllowed(c.write, BusParameter::kCh2His2));
  EXPECT_FALSE(WriteAllowed(c.write, BusParameter::kCh1His1));
  const std::string summary = GatewaySummary("/etc/zrm48/zrm48d.ini", c);
  EXPECT_NE(summary.find("line1: /dev/ttyUSB0, 9600 бит/с, адреса 1, 2, 3, 9, "
                         "идентификаторы Modbus 1, 2, 3, 9, "
                         "единицы значений 1:bar,°C;3:kPa;9:,м³/ч, режим RS-485\n"),
            std::string::npos)
      << summary;
  EXPECT_NE(summary.find("Запись из сети: разрешена для ch1_th1, ch2_his2\n"), std::string::npos);
  EXPECT_EQ(c.history_database, "postgresql://zrm_writer:secret@db.plant.local:5432/plant");
  EXPECT_NE(summary.find("История изменений: history.sqlite и база "
                         "postgresql://zrm_writer@db.plant.local:5432/plant\n"),
            std::string::npos)
      << summary;
}

TEST(GatewayConfig, DefaultsLeaveMqttModbusAndWritesOut) {
  GatewayConfig c;
  ConfigError error;
  ASSERT_TRUE(ParseGatewayConfig("[LINE1]\nDevice=/dev/ttyS0\nAddresses=1\n", c, error));
  EXPECT_EQ(c.prefix, "zrm48");
  EXPECT_FALSE(c.mqtt);
  EXPECT_FALSE(c.modbus);
  EXPECT_FALSE(c.write.allow);
  // Writes off: a listed parameter is still not writable.
  c.write.parameters = {BusParameter::kCh1Th1};
  EXPECT_FALSE(WriteAllowed(c.write, BusParameter::kCh1Th1));
  // An empty section still switches its side on, with its defaults.
  ASSERT_TRUE(ParseGatewayConfig("[MODBUS]\n[MQTT]\n[LINE1]\nDevice=/d\nAddresses=1\n", c, error));
  EXPECT_EQ(c.modbus->host, "127.0.0.1");
  EXPECT_EQ(c.modbus->port, 1502);
  EXPECT_EQ(c.mqtt->port, 1883);
  ASSERT_TRUE(
      ParseGatewayConfig("[MODBUS]\nListen=[::1]:502\n[LINE1]\nDevice=/d\nAddresses=1\n", c, error));
  EXPECT_EQ(c.modbus->host, "::1");
  EXPECT_EQ(c.modbus->port, 502);
}

struct Refusal {
  std::string text;
  int line;
  const char* message;  // the start of the message
};

TEST(GatewayConfig, RefusesWithTheLineAndWhatIsWrong) {
  const std::string line1 = "[LINE1]\nDevice=/dev/ttyUSB0\nAddresses=1-3\n";
  const Refusal cases[] = {
      {"[GATEWAY]\nPrefix=zrm48\nColour=red\n", 3, "неизвестный ключ Colour"},
      {"[GATEWAY]\nPollMs=1\npollms=2\n", 3, "ключ встречается дважды: pollms"},
      {"[BUS]\n", 1, "неизвестная секция BUS"},
      {"[LINE0]\n", 1, "неизвестная секция LINE0"},
      {"[LINEx]\n", 1, "неизвестная секция LINEx"},
      {"[LINE1]\nDevice=/a\nAddresses=1\n[line1]\n", 4, "секция встречается дважды: line1"},
      {"Prefix=zrm48\n", 1, "ключ вне секции"},
      {"[GATEWAY\n", 1, "неправильное имя секции"},
      {"[GATEWAY]\njust words\n", 2, "строка не является"},
      {"[GATEWAY]\nAttempts=1\n", 2, "значение вне допустимых пределов 2..5: 1"},
      {"[GATEWAY]\nAttempts=6\n", 2, "значение вне допустимых пределов 2..5: 6"},
      {"[GATEWAY]\nOfflineAfter=0\n", 2, "значение вне допустимых пределов 1..1000"},
      {"[GATEWAY]\nPollMs=-1\n", 2, "значение не является целым числом: -1"},
      {"[GATEWAY]\nPollMs=5ms\n", 2, "значение не является целым числом: 5ms"},
      {"[GATEWAY]\nPollMs=\n", 2, "значение не является целым числом"},
      {"[GATEWAY]\nPrefix=zrm/#\n", 2, "префикс не может быть пустым"},
      {"[GATEWAY]\nPrefix=/zrm\n", 2, "префикс не может быть пустым"},
      {"[MQTT]\nPort=65536\n", 2, "значение вне допустимых пределов 1..65535"},
      {"[MQTT]\nRetain=yes\n", 2, "значение должно быть 0 или 1: yes"},
      {"[MQTT]\nHost=\n", 2, "пустое значение ключа Host"},
      {"[MODBUS]\nListen=1502\n", 2, "адрес должен иметь вид АДРЕС:ПОРТ: 1502"},
      {"[MODBUS]\nListen=127.0.0.1:0\n", 2, "адрес должен иметь вид"},
      {"[MODBUS]\nListen=127.0.0.1:70000\n", 2, "адрес должен иметь вид"},
      {"[HISTORY]\nDatabase=mysql://db.plant.local/plant\n", 2,
       "адрес базы истории не разбирается: нужен адрес вида postgresql://"},
      {"[HISTORY]\nDatabase=postgresql://db:99999/plant\n", 2,
       "адрес базы истории не разбирается: порт не число 1..65535: 99999"},
      {"[WRITE]\nAllow=1\nParameters=ch1_th1,ch1_diap_max\n", 3,
       "параметр не из списка ch1_th1, ch1_his1, ch1_th2, ch1_his2, ch2_th1, ch2_his1, ch2_th2, "
       "ch2_his2: ch1_diap_max"},
      {"[WRITE]\nParameters=CH1_TH1\n", 2, "параметр не из списка"},
      {"[LINE1]\nAddresses=1\n", 1, "в секции линии нет ключа Device"},
      {"[LINE1]\nDevice=/dev/ttyS0\n", 1, "в секции линии нет ключа Addresses"},
      {"[LINE1]\nDevice=/dev/ttyS0\nAddresses=0\n", 3, "Адрес прибора должен быть числом"},
      {"[LINE1]\nDevice=/dev/ttyS0\nAddresses=256\n", 3, "Адрес прибора должен быть числом"},
      {"[LINE1]\nDevice=/dev/ttyS0\nAddresses=1,1\n", 3, "Адрес прибора указан дважды"},
      {"[LINE1]\nDevice=/dev/ttyS0\nAddresses=1\nSpeed=115200\n", 4,
       "скорость не поддерживается: 115200"},
      {"[LINE1]\nDevice=/dev/ttyS0\nAddresses=200\nUnitOffset=56\n", 1,
       "идентификатор Modbus (UnitOffset + адрес) больше 255: 256"},
      {("[MODBUS]\n" + line1 + "[LINE2]\nDevice=/dev/ttyUSB1\nAddresses=2\n"), 5,
       "идентификатор Modbus уже занят прибором LINE1, адрес 2 (2)"},
      {("[MODBUS]\nListen=127.0.0.1:1503\n" + line1 +
        "[LINE2]\nDevice=/dev/ttyUSB1\nAddresses=2\nListen=127.0.0.1:1503\n"),
       6, "этот адрес Modbus TCP уже слушает MODBUS"},
      {(line1 + "Listen=0.0.0.0:1503\n[LINE2]\nDevice=/dev/ttyUSB1\nAddresses=2\n" +
        "Listen=0.0.0.0:1503\n"),
       5, "этот адрес Modbus TCP уже слушает LINE1"},
      {"[LINE1]\nDevice=/dev/ttyS0\nAddresses=1\nListen=[::1\n", 4, "адрес должен иметь вид"},
      {(line1 + "[LINE2]\nDevice=/dev/ttyUSB0\nAddresses=2\nUnitOffset=10\n"), 4,
       "устройство уже описано в секции LINE1"},
      {"[GATEWAY]\n", 0, "не описано ни одной линии"},
      // What would be misread rather than refused.
      {"", 0, "файл пуст"},
      {std::string("[GATEWAY]\nPrefix=zr") + '\0' + "m\n", 2, "в строке нулевой байт"},
      {"[GATEWAY]\nPrefix=zr\xFFm\n", 2, "строка не в кодировке UTF-8"},
      {"[GATEWAY]\nPrefix=" + std::string(256, 'z') + "\n", 2, "значение длиннее 255 байт"},
      {"[MODBUS]\nListen=[::1\n", 2, "адрес должен иметь вид АДРЕС:ПОРТ: [::1"},
      {"[MODBUS]\nListen=[::1]x:1502\n", 2, "адрес должен иметь вид"},
      {"[MODBUS]\nListen=local host:1502\n", 2, "адрес должен иметь вид"},
      {"[LINE1]\nDevice=ttyUSB0\nAddresses=1\n", 2, "устройство должно быть путём"},
      {"[LINE1]\nDevice=tcp://host:0\nAddresses=1\n", 2, "устройство должно быть путём"},
      {"[LINE1]\nDevice=rfc2217://host:65536\nAddresses=1\n", 2, "устройство должно быть"},
      {(line1 + "[LINE2]\nDevice=//dev//ttyUSB0\nAddresses=4\n"), 4,
       "устройство уже описано в секции LINE1"},
      {line1 + "Units=1bar\n", 4, "единицы должны иметь вид АДРЕС:ЕДИНИЦА1,ЕДИНИЦА2;"},
      {line1 + "Units=x:bar\n", 4, "единицы должны иметь вид"},
      {line1 + "Units=:bar\n", 4, "единицы должны иметь вид"},
      {line1 + "Units=1:bar,kPa,mA\n", 4, "единицы должны иметь вид"},
      {line1 + "Units=1:bar ; the pressures\n", 4, "единицы должны иметь вид"},
      {line1 + "Units=4:bar\n", 4, "в Units адрес, которого нет в Addresses: 4"},
      {line1 + "Units=2:bar;3:kPa;2:mA\n", 4, "в Units адрес указан дважды: 2"},
      {line1 + "Units=1:b\x01ar\n", 4, "в Units управляющий символ"},
      {line1 + "Units=1:bar,\tmA\n", 4, "в Units управляющий символ"},
      {line1 + "Units=1:bar\xC2\x85\n", 4, "в Units управляющий символ"},
      {line1 + "Units=1:" + std::string(250, 'u') + ";2:" + std::string(10, 'v') + "\n", 4,
       "значение длиннее 255 байт"},
      {"[LINE1]\nDevice=tcp://10.0.0.5:4001\nRS485=1\nAddresses=1\n", 3,
       "RS485=1 задаётся только для последовательного порта"},
      {"[LINE1]\nDevice=rfc2217://10.0.0.5:4001\nAddresses=1\nrs485=1\n", 4,
       "RS485=1 задаётся только для последовательного порта"},
      {"[LINE1]\nDevice=/dev/ttyS4\nAddresses=1\nRS485=on\n", 4,
       "значение должно быть 0 или 1: on"},
  };
  for (const Refusal& c : cases) {
    GatewayConfig config;
    config.prefix = "untouched";
    ConfigError error;
    EXPECT_FALSE(ParseGatewayConfig(c.text, config, error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_TRUE(error.message.starts_with(c.message)) << c.text << "\n" << error.message;
    EXPECT_EQ(config.prefix, "untouched") << "a refused file changes nothing";
  }
}

TEST(GatewayConfig, UnitIdsAreOnePerListenerAndUncheckedWithoutOne) {
  const std::string lines =
      "[LINE1]\nDevice=/dev/ttyUSB0\nAddresses=1-3\n[LINE2]\nDevice=/dev/ttyUSB1\nAddresses=1-3\n";
  GatewayConfig c;
  ConfigError error;
  ASSERT_TRUE(ParseGatewayConfig(lines, c, error)) << error.message << " (no Modbus at all)";
  ASSERT_TRUE(ParseGatewayConfig("[MODBUS]\n" + lines + "Listen=127.0.0.1:1503\n", c, error))
      << error.message;
  ASSERT_TRUE(c.modbus);
  EXPECT_EQ(ListenerOf(c, c.lines[0]), *c.modbus);
  EXPECT_EQ(ListenerOf(c, c.lines[1]), (ModbusConfig{"127.0.0.1", 1503}));
  EXPECT_EQ(UnitsOf(c, *c.modbus).size(), 3u);
  EXPECT_EQ(UnitsOf(c, *c.lines[1].listen).at(2).line, 1u);
}

TEST(GatewayConfig, ReadsCommentsBlanksAndByteOrderMark) {
  GatewayConfig c;
  ConfigError error;
  ASSERT_TRUE(ParseGatewayConfig(
      "\xEF\xBB\xBF; comment\r\n  [ GATEWAY ]  ; header\r\n\tPrefix = a/b ; why\r\n"
      "[LINE1]\r\nDevice=rfc2217://host:2217\r\nAddresses=5\r\n",
      c, error))
      << error.line << ": " << error.message;
  EXPECT_EQ(c.prefix, "a/b");
  EXPECT_EQ(c.lines[0].bus.device, "rfc2217://host:2217");
}

}  // namespace
}  // namespace zrm::test
