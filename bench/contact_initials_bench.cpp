// The address book's index letters for 5,000 contacts (Chinese names, a few Latin and
// accented ones), the first time in the process (what the first opening of the address book
// pays) and again, beside the first letters read from the pinyin-initials table alone
// (goal: 20 ms, the first time included).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>

#include "services/StringAWord.h"
#include "teams/ContactManager.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kContacts = 5000;

QList<AddressBook::Person> people() {
    const QStringList families = {"张", "王", "李", "赵", "陈", "刘", "杨", "黄", "周", "吴",
                                  "徐", "孙", "马", "朱", "胡", "郭", "何", "高", "林", "罗",
                                  "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯", "邓", "曹",
                                  "彭", "曾", "萧", "田", "董", "潘", "袁", "蔡", "蒋", "余"};
    const QStringList givens = {"伟", "静", "敏", "强", "磊",   "洋", "艳", "勇", "军",   "杰",
                                "娟", "涛", "明", "超", "秀英", "霞", "平", "刚", "桂英", "丹"};
    const QStringList latin = {"Alice", "Bob", "Émile", "Zoë", "mike", "Ølga"};
    QList<AddressBook::Person> list;
    for (int i = 0; i < kContacts; ++i) {
        AddressBook::Person person;
        if (i % 50 == 7) {
            person.givenName = latin[i % latin.size()];
        } else {
            person.familyName = families[i % families.size()];
            person.givenName = givens[(i / families.size()) % givens.size()];
        }
        person.phoneNumbers = {QString("1390000%1").arg(i, 4, 10, QChar('0'))};
        list.append(person);
    }
    return list;
}

double millisOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double firstTimeMs = 0;

void BM_IndexLettersAgain(benchmark::State& state) {
    const ContactManager manager(people());
    for (auto _ : state) benchmark::DoNotOptimize(manager.contactsWithGroup());
}
BENCHMARK(BM_IndexLettersAgain)->Unit(benchmark::kMillisecond);

void BM_TableLettersAlone(benchmark::State& state) {
    const QList<AddressBook::Person> list = people();
    for (auto _ : state)
        for (const AddressBook::Person& person : list)
            benchmark::DoNotOptimize(
                stringAWord::AWordOfString(person.familyName + person.givenName));
}
BENCHMARK(BM_TableLettersAlone)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const ContactManager manager(people());
    firstTimeMs = millisOf([&manager] { benchmark::DoNotOptimize(manager.contactsWithGroup()); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("index letters of %d contacts, the first time in the process: %.2f ms (goal 20)\n",
                kContacts, firstTimeMs);
    return 0;
}
