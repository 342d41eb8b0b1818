"""Callers on three real ports reach each other."""

import os
import re
import signal

from harness.box import WAITING, BoxCaller, crash_the_box, the_box_of
from harness.programs import wait_until
from harness.screen import ENTER, ESC


def test_a_message_reaches_an_idle_caller_and_the_sysop_throws_him_off(make_box):
    box = make_box(ports=3).open()
    anna, bert, sysop = box.log_in("ANNA"), box.log_in("BERT"), box.log_in()

    anna.enter("who")
    anna.see(re.compile(r"1 ANNA .*\n *0?2 BERT .*\n *0?3 SYSOP "))
    anna.send(ESC)

    anna.prompt().enter("tell")
    anna.answer(("Message to port:", "2" + ENTER), ("Text:", "Tea at five?" + ENTER))
    bert.answer(("A message has come", "y"), ("Tea at five?", " "))

    assert "may not use this command" in bert.prompt().command("kick 1")
    sysop.enter("kick 2")
    bert.expect("ending your call")
    bert.wait_closed()
    box.wait_for(WAITING, 2)
    assert box.last_callers() == ["BERT"] and box.complaints() == []


def chat(anna, bert):
    """ANNA on port 1 asks BERT on port 2 for a split-screen chat, and each reads what the other types."""
    anna.enter("chat")
    anna.answer(("[C]hat", "c"), ("Chat with port:", "2" + ENTER))
    bert.answer(("Join the chat with no. 1, ANNA?", "y"))
    for speaker, listener, words in ((anna, bert, "hello Bert"), (bert, anna, "hello Anna")):
        speaker.see("Esc End")
        listener.see("Esc End")
        speaker.send(words)
        listener.see(words)


def test_a_split_screen_chat_ends_on_both_sides_when_one_carrier_drops(make_box):
    box = make_box().open()
    anna, bert = box.log_in("ANNA"), box.log_in("BERT")
    chat(anna, bert)

    anna.close()
    bert.see("Main menu")
    wait_until(lambda: box.last_callers() == ["ANNA"])
    assert "no such command" in bert.prompt().command("xyzzy")
    assert box.complaints() == []


def test_a_split_screen_chat_ends_on_the_other_side_when_one_breaks_and_goes_on_at_its_prompt(make_box):
    box = make_box().open(script=[1])
    script = box.processes[1]
    anna, bert = box.log_in("ANNA"), box.log_in("BERT")
    chat(anna, bert)

    crash_the_box(script)
    anna.expect("Sorry, the board stumbled. Your session goes on.")
    bert.see("Main menu")
    bert.prompt()
    anna.prompt()
    assert "Chats with" not in box.status(2).activity
    anna.enter("chat")
    anna.answer(("[C]hat", "c"), ("Chat with port:", "2" + ENTER))
    bert.expect("Join the chat with no. 1, ANNA?")


def test_a_late_yes_does_not_answer_the_request_to_another_port(make_box):
    box = make_box(ports=3).open()
    anna, bert, sysop = box.log_in("ANNA"), box.log_in("BERT"), box.log_in()
    anna.enter("chat")
    anna.answer(("[C]hat", "c"), ("Chat with port:", "2" + ENTER))
    bert.expect("Join the chat")
    anna.answer(("is calling BERT", ESC), ("[C]hat", "c"), ("Chat with port:", "3" + ENTER))
    sysop.expect("Join the chat")
    bert.send("y")
    bert.expect("Main menu")
    sysop.send("n")
    anna.see("Your request was declined.")


def test_a_whisper_in_a_channel_reaches_only_its_invited_target(make_box):
    box = make_box(ports=3, records="[channel 1]\ninUse = yes\nname = Lobby\nnumber = 1\nlevel = 99").open()
    anna, bert, sysop = box.log_in("ANNA"), box.log_in("BERT"), box.log_in()
    for caller in (anna, sysop):
        caller.enter("chat")
        caller.answer(("C[h]annels", "h"), ("[J]oin", "j"), ("Channel number:", "1" + ENTER))
        caller.see("has entered")
    anna.enter(".C2")
    bert.answer(("Join the chat with no. 1, Lobby?", "y"))
    anna.see("BERT #2 has entered")
    anna.enter(".P2,just for you")
    bert.see("just for you")
    bert.enter("over and out")
    sysop.see("over and out")
    assert b"just for you" not in sysop.raw


def test_the_sysop_is_paged_and_chats(make_box):
    box = make_box(ports=1).open(start=False)
    console = box.console(port=1, env={"VLM_CLOCK_SPEED": 2})
    box.wait_for(WAITING)
    anna = box.log_in("ANNA")
    anna.enter("chat")
    anna.answer(("[S]ysop", "s"), ("Reason:", "A question" + ENTER))
    console.see("Paging the sysop")
    console.send(" ")
    anna.see("Esc End")
    console.send("How can I help?")
    anna.see("How can I help?")
    anna.send("Thank you")
    console.see("Thank you")


def test_a_page_on_a_port_without_a_console_is_answered_at_once(make_box):
    box = make_box(ports=1).open()
    anna = box.log_in("ANNA")
    anna.enter("chat")
    anna.answer(("[S]ysop", "s"), ("Reason:", "A question" + ENTER))
    anna.see("The sysop does not answer.")
    assert "shown on the console" not in anna.text
    anna.see("[M]essage|Esc|")
    anna.escape()
    anna.prompt()


def let_in_again(line):
    """ANNA calls on the line, is not told that she is online on another port, and logs off."""
    again = BoxCaller(line)
    try:
        again.log_in("ANNA")
        assert "online on another port" not in again.text
        again.log_off()
    finally:
        again.close()


def test_a_caller_who_calls_again_at_once_is_not_online_on_the_port_that_books_his_last_call(make_box):
    """Each line has a number of its own here, so that he reaches the other port while the first books his call."""
    box = make_box(records="[global]\nrefuseSecondLogin = yes", VLM_CLOCK_SPEED=1)
    with box.lines_of_their_own() as (first_line, second_line):
        anna = BoxCaller(first_line).log_in("ANNA")
        anna.close()
        let_in_again(second_line)
        wait_until(lambda: box.last_callers() == ["ANNA", "ANNA"])


def test_a_caller_whose_box_was_killed_in_his_call_is_not_online_on_its_port_but_one_in_a_call_is(make_box):
    box = make_box(records="[global]\nrefuseSecondLogin = yes", VLM_CLOCK_SPEED=1)
    with box.lines_of_their_own() as (first_line, second_line):
        anna = BoxCaller(first_line).log_in("ANNA")
        again = BoxCaller(second_line)
        try:
            again.expect("Username:")
            again.send("ANNA" + ENTER)
            again.expect("You are online on another port already.")
        finally:
            again.close()
        box.wait_for(WAITING, 2)

        # No program is left on the port that books him online.
        box.processes[1].kill()
        box.processes[1].wait()
        anna.close()
        assert box.status(1).name == "ANNA"
        let_in_again(second_line)


def test_a_split_screen_chat_ends_on_the_other_side_when_one_box_is_killed(make_box):
    box = make_box().open(script=[1])
    script = box.processes[1]
    anna, bert = box.log_in("ANNA"), box.log_in("BERT")
    chat(anna, bert)

    os.kill(the_box_of(script), signal.SIGKILL)
    anna.wait_closed()
    bert.see("Main menu")
    bert.prompt()
    assert "Chats with" not in box.status(2).activity
